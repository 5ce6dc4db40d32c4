/*
 * Checks how native code calls static host methods, found by class path, method name and signature
 * together. Handlers are defined on an in-process host, which is installed as the current bridge
 * and called through HostBridge::get(). When no handler matches, the call is skipped and the
 * result is the default for the signature's return type.
 */
#include <string>
#include <variant>
#include <vector>

#include "../core/EngineTestSupport.h"
#include "engine/host/HostBridge.h"

namespace engine_test {
namespace {

using engine::HostBridge;
using engine::HostValue;
using engine::InProcessHost;

const std::string kClass = "jp/co/vandu/pelko/LumoMainActivity";

class HostBridgeTest : public EngineTest {};

TEST_F(HostBridgeTest, FailedLookupSkipsTheCallAndYieldsTheSignaturesDefault) {
    struct Case {
        const char* sig;
        HostValue expected;
    };
    // The default follows from what stands after the closing bracket: V gives the empty
    // alternative, Z false, I 0, F 0.0f and String an empty string. The parameters have no effect
    // on it.
    const Case cases[] = {
        {"(Ljava/lang/String;)V", std::monostate{}},
        {"()Z", false},
        {"(I)I", 0},
        {"(Ljava/lang/String;I)Ljava/lang/String;", std::string()},
        {"(F)F", 0.0f},
    };
    InProcessHost host;
    int calls = 0;
    // Defined, but under other names and signatures: none of these may be called.
    host.define(kClass, "QivCallJava", "(I)V", [&](const std::vector<HostValue>&) -> HostValue {
        ++calls;
        return std::monostate{};
    });
    host.define("other/Class", "method", "()Z", [&](const std::vector<HostValue>&) -> HostValue {
        ++calls;
        return true;
    });
    for (HostBridge* bridge : {static_cast<HostBridge*>(&host), HostBridge::get()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sig);
            EXPECT_FALSE(bridge->lookupStatic(kClass, "method", c.sig));
            HostValue got = bridge->callStatic(kClass, "method", c.sig, {std::string("x"), 1});
            // Compares the variant's alternative by itself first, so a failure shows a wrong type
            // apart from a wrong value: int 0 and float 0.0f are different results.
            EXPECT_EQ(got.index(), c.expected.index());
            EXPECT_EQ(got, c.expected);
        }
        HostBridge::set(&host);  // the second round goes through the installed bridge
    }
    EXPECT_EQ(calls, 0);
    // The class path, method and signature all count.
    EXPECT_FALSE(host.lookupStatic(kClass, "QivCallJava", "(Ljava/lang/String;)V"));
    EXPECT_FALSE(host.lookupStatic("other/Clas", "method", "()Z"));
    EXPECT_TRUE(host.lookupStatic(kClass, "QivCallJava", "(I)V"));
}

TEST_F(HostBridgeTest, NoInstalledHostFindsNothing) {
    HostBridge::set(nullptr);
    // Even with no host installed get() returns an object, so callers can look up and call without
    // a null check.
    ASSERT_NE(HostBridge::get(), nullptr);
    EXPECT_FALSE(HostBridge::get()->lookupStatic(kClass, "QivCallJava", "(Ljava/lang/String;)V"));
    EXPECT_EQ(HostBridge::get()->callStatic(kClass, "isReady", "()Z", {}), HostValue(false));
}

TEST_F(HostBridgeTest, DefinedHandlersGetTheirArgumentsAndReturnTheirResult) {
    InProcessHost host;
    HostBridge::set(&host);
    // The handler below writes here through a reference, so this has to outlive the calls.
    std::vector<HostValue> received;
    host.define(kClass, "QivCallJava", "(Ljava/lang/String;)V", [&](const std::vector<HostValue>& args) {
        received = args;
        return HostValue();
    });
    host.define(kClass, "mix", "(Ljava/lang/String;IF)Ljava/lang/String;",
                [&](const std::vector<HostValue>& args) {
                    // Arguments arrive in signature order with their own types; std::get throws if
                    // an alternative differs. For "a", -7 and 0.5f this builds "a-7/0.500000", as
                    // std::to_string prints floats with six decimals.
                    return HostValue(std::get<std::string>(args[0]) + std::to_string(std::get<int>(args[1])) +
                                     "/" + std::to_string(std::get<float>(args[2])));
                });
    host.define(kClass, "count", "()I", [](const std::vector<HostValue>&) { return HostValue(42); });

    HostBridge* bridge = HostBridge::get();
    ASSERT_TRUE(bridge->lookupStatic(kClass, "QivCallJava", "(Ljava/lang/String;)V"));
    bridge->callStatic(kClass, "QivCallJava", "(Ljava/lang/String;)V", {std::string("ShowVideoOnYes")});
    EXPECT_EQ(received, std::vector<HostValue>{std::string("ShowVideoOnYes")});
    EXPECT_EQ(bridge->callStatic(kClass, "mix", "(Ljava/lang/String;IF)Ljava/lang/String;",
                                 {std::string("a"), -7, 0.5f}),
              HostValue(std::string("a-7/0.500000")));
    EXPECT_EQ(bridge->callStatic(kClass, "count", "()I", {}), HostValue(42));

    // Undefined again: skipped, and the default comes back.
    host.undefine(kClass, "count", "()I");
    EXPECT_FALSE(bridge->lookupStatic(kClass, "count", "()I"));
    EXPECT_EQ(bridge->callStatic(kClass, "count", "()I", {}), HostValue(0));
    // The host is a local object, so it is uninstalled before it goes out of scope.
    HostBridge::set(nullptr);
}

}  // namespace
}  // namespace engine_test
