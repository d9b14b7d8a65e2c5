#pragma once
// What the program reads from its surroundings: environment variables, its own file, the
// clock, the computer and user names. The program runs on SystemEnvironment; tests install a
// FakeEnvironment so that nothing they do depends on, or touches, the real home folder.

#include "core/text/datetime.h"

#include <QHash>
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

// Everything set by the test; no variable is set at first, not even HOME.
class FakeEnvironment : public Environment
{
public:
    FakeEnvironment();           // installs itself
    ~FakeEnvironment() override; // restores the previous environment

    FakeEnvironment(const FakeEnvironment&) = delete;
    FakeEnvironment& operator=(const FakeEnvironment&) = delete;

    std::optional<QString> variable(const QString& name) const override;
    void setVariable(const QString& name, const QString& value) override
    {
        variables_.insert(name, value);
    }
    void unsetVariable(const QString& name) override { variables_.remove(name); }
    QString programPath() const override { return programPath_; }
    QString homeFolder() const override
    {
        return variable(QStringLiteral("HOME")).value_or(QString());
    }
    TDateTime now() const override { return now_; }
    QString computerName() const override { return computerName_; }
    QString userName() const override { return userName_; }

    void setProgramPath(const QString& path) { programPath_ = path; }
    void setNow(TDateTime now) { now_ = now; }
    void setComputerName(const QString& name) { computerName_ = name; }
    void setUserName(const QString& name) { userName_ = name; }

private:
    Environment* previous_ = nullptr;
    QHash<QString, QString> variables_;
    QString programPath_ = QStringLiteral("/opt/mkestra/bin/mKestra_V4");
    TDateTime now_ = 0;
    QString computerName_ = QStringLiteral("testhost");
    QString userName_ = QStringLiteral("tester");
};

// The installed environment; the system's until something else is installed.
Environment& environment();
// Not owned. nullptr restores the system environment.
void installEnvironment(Environment* environment);

// The variable's value, empty when it is not set.
QString GetEnvironmentVariable(const QString& name);
