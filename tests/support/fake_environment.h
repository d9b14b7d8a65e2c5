#pragma once
// An environment that tests set up completely, so that nothing they do depends on, or touches,
// the machine's variables, clock or home folder.

#include "core/platform/environment.h"

#include <QHash>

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
