/*
 * Demangles the name of the exception's dynamic type, releases the demangler's buffer with free,
 * and falls back to the mangled name on failure.
 */
#include "core/model/exceptions.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

QString ExceptionTypeName(const std::exception& exception)
{
    const char* mangled = typeid(exception).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}
