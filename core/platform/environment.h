#pragma once
// What the program reads from its surroundings: environment variables, its own file, the
// clock, the computer and user names. The program runs on SystemEnvironment; tests install a fake
// one so that nothing they do depends on, or touches, the real home folder.

#include "core/text/datetime.h"

#include <QString>
#include <optional>

class Environment
{
public:
    virtual ~Environment() = default;

    // Nothing when the variable is not set (an empty value is set).
    virtual std::optional<QString> variable(const QString& name) const = 0;
    virtual void setVariable(const QString& name, const QString& value) = 0;
    virtual void unsetVariable(const QString& name) = 0;
    // The running executable, with its full path.
    virtual QString programPath() const = 0;
    // $HOME, else the user's home from the system; empty when there is none.
    virtual QString homeFolder() const = 0;
    // Local time.
    virtual TDateTime now() const = 0;
    virtual QString computerName() const = 0;
    virtual QString userName() const = 0;
};

class SystemEnvironment : public Environment
{
public:
    std::optional<QString> variable(const QString& name) const override;
    void setVariable(const QString& name, const QString& value) override;
    void unsetVariable(const QString& name) override;
    QString programPath() const override;
    QString homeFolder() const override;
    TDateTime now() const override;
    QString computerName() const override;
    QString userName() const override;
};

// The installed environment; the real one (this process and machine) until something else is
// installed.
Environment& environment();
// Not owned. nullptr restores the system environment. Returns what was installed before (nullptr
// for the system environment), so that a temporary environment can put it back.
Environment* installEnvironment(Environment* environment);

// The variable's value, empty when it is not set.
QString GetEnvironmentVariable(const QString& name);
