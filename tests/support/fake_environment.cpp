/*
 * Swaps itself in as the environment and back out, so nested fakes must be destroyed in reverse
 * order; an unset variable differs from an empty one.
 */
#include "tests/support/fake_environment.h"

FakeEnvironment::FakeEnvironment() : previous_(installEnvironment(this)) {}

FakeEnvironment::~FakeEnvironment()
{
    installEnvironment(previous_);
}

std::optional<QString> FakeEnvironment::variable(const QString& name) const
{
    const auto it = variables_.constFind(name);
    if (it == variables_.cend())
        return std::nullopt;
    return *it;
}
