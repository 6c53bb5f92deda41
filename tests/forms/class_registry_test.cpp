#include "forms/class_registry.h"
#include "forms/control.h"
#include "forms/layout_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A class before its base, or one class twice, is a fault of the program, never of a layout:
// it must stop the registration where it happens instead of leaving a registry that half works.
TEST(ClassRegistry, ABaseNotYetRegisteredOrAClassRegisteredTwiceIsRefused) {
    forms::ClassRegistry registry;
    EXPECT_THROW(registry.registerClass<forms::TControl>(QStringLiteral("TPanel"), QStringLiteral("TControl")),
                 std::logic_error);
    EXPECT_FALSE(registry.contains(QStringLiteral("TPanel")));

    forms::registerFormsClasses(registry);
    EXPECT_THROW(forms::registerFormsClasses(registry), std::logic_error);
    EXPECT_NO_THROW(registry.registerClass<forms::TControl>(QStringLiteral("TPanel"), QStringLiteral("TControl")));
    EXPECT_THROW(registry.registerClass<forms::TControl>(QStringLiteral("tpanel"), QStringLiteral("TControl")),
                 std::logic_error);
}

}  // namespace
