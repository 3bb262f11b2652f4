// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Several Qt Test classes share one executable per source folder: each test file registers its class
// with REGISTER_TEST and tests/registry_main.cpp runs them all (or those named on the command line).

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace testing_registry {
struct Entry
{
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};
inline std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}
struct Registrar
{
    Registrar(const char *name, std::function<std::unique_ptr<QObject>()> make)
    {
        entries().push_back({ name, std::move(make) });
    }
};
} // namespace testing_registry

#define REGISTER_TEST(Class)                                                                                 \
    static const testing_registry::Registrar registrar_##Class(                                              \
        #Class, [] { return std::unique_ptr<QObject>(new Class); })
