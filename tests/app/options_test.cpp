/*
 * Checks the command line parser and the JSON seeding of the store. The parser tests hand over an
 * argument list without a program name, then look at the filled fields or at the error text. The
 * seeding tests load JSON into an AppServices and read its store back, or feed one instance's dump
 * into another. Cases that must fail each get a fresh object, so nothing left by an earlier case
 * can hide a result.
 */
#include <gtest/gtest.h>

#include "app/AppServices.h"
#include "app/Options.h"

namespace glacier {
namespace {

bool Parse(std::vector<std::string> args, Options& o, std::string& error) { return ParseOptions(args, o, error); }

TEST(Options, ReadsEveryFlag) {
    Options o;
    std::string error;
    // Both spellings of a value appear: "--seed=42" carries it after the equals sign, the other
    // flags take the next argument.
    ASSERT_TRUE(Parse({"--headless", "--frames", "120", "--seed=42", "--clock", "2026-03-07T09:30:00",
                       "--device-id", "abc12345", "--device-language", "Chinese (simplified)", "--store", "s.db",
                       "--store-json", "seed.json", "--dump-store", "out.json", "--dump-state", "state.json",
                       "--settings", "game.ini"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 42u);
    // The outer parentheses keep the commas of the braced DateTime from splitting the macro's
    // arguments.
    EXPECT_EQ(o.clock, (DateTime{2026, 3, 7, 9, 30, 0}));
    EXPECT_EQ(o.deviceId, "abc12345");
    EXPECT_EQ(o.deviceLanguage, "Chinese (simplified)");
    EXPECT_EQ(o.storePath, "s.db");
    EXPECT_EQ(o.storeJsonPath, "seed.json");
    EXPECT_EQ(o.dumpStorePath, "out.json");
    EXPECT_EQ(o.dumpStatePath, "state.json");
    EXPECT_EQ(o.settingsPath, "game.ini");
}

TEST(Options, FrameLimitDefaultsToSixHundredHeadlessAndUnlimitedWindowed) {
    Options o;
    EXPECT_EQ(o.FrameLimit(false), -1);
    EXPECT_EQ(o.FrameLimit(true), 600);
    // An explicit 0 is a real limit and wins over both defaults, so "not given" has to be told
    // apart from 0.
    o.frames = 0;
    EXPECT_EQ(o.FrameLimit(false), 0);
    EXPECT_EQ(o.FrameLimit(true), 0);
}

TEST(Options, RejectsUnknownFlagsAndBadValues) {
    // Some rows are nearly right: "10x" starts as a number, the long seed exceeds 64 bits,
    // February 30 is well formed but no date, and "--headless=yes" gives a value to a flag that
    // takes none.
    const std::vector<std::vector<std::string>> bad = {
        {"--fast"},
        {"headless"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--frames", "10x"},
        {"--frames", ""},
        {"--seed", "-3"},
        {"--seed", "99999999999999999999999"},
        {"--clock", "2026-02-30T10:00:00"},
        {"--clock", "2026-03-07 10:00:00"},
        {"--clock", "tomorrow"},
        {"--device-id", ""},
        {"--device-language", "russian"},
        {"--device-language", "Klingon"},
        {"--store", ""},
        {"--dump-state="},
        {"--headless=yes"},
    };
    for (const auto& args : bad) {
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(StoreSeed, WritesStringsAndIntegersOrNothingAtAll) {
    AppServices services;  // not set up: its store is the in-memory one
    std::string error;
    ASSERT_TRUE(services.SeedStore(R"({"SaveCoin": "250", "SaveTotalUseGame": 7, "Neg": -2147483648})", error))
        << error;
    EXPECT_EQ(services.store().GetString("SaveCoin"), "250");
    EXPECT_EQ(services.store().GetInt("SaveTotalUseGame"), 7);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation would
    // have a wider type.
    EXPECT_EQ(services.store().GetInt("Neg"), -2147483647 - 1);

    // 2147483648 is one past the largest 32-bit int. The object with "Fine" pairs a good entry
    // with a bad one: the good one must not be stored either.
    for (const char* bad : {"[1, 2]", "{\"A\": 1.5}", "{\"A\": true}", "{\"A\": null}", "{\"A\": {\"b\": 1}}",
                            "{\"A\": 2147483648}", "{\"Fine\": 1, \"A\": [1]}", "{not json"}) {
        AppServices fresh;
        EXPECT_FALSE(fresh.SeedStore(bad, error)) << bad;
        EXPECT_TRUE(fresh.store().Entries().empty()) << bad;  // a bad file changes nothing
    }
}

TEST(StoreSeed, DumpIsAJsonObjectThatSeedsTheSameStore) {
    AppServices a, b;
    std::string error;
    // The quote inside the value and the Cyrillic text must survive escaping on the way out and
    // parsing on the way in.
    ASSERT_TRUE(a.SeedStore(R"({"K": "v\"q", "N": 5, "Ru": "Русский"})", error));
    ASSERT_TRUE(b.SeedStore(a.StoreJson(), error)) << error;
    EXPECT_EQ(b.store().Entries(), a.store().Entries());
}

}  // namespace
}  // namespace glacier
