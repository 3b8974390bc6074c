/*
 * Holds the memory store and the SQLite store to one contract by running the same typed suite on
 * both. StoreMaker builds a fresh store for each test, and the tests reach it only through
 * IPreferenceStore. Values are written with Put, read with Fetch and compared as Describe text, so
 * their type and exact float bits count. The contract covers exact round trips, defaults for
 * missing or differently typed values, deletion and rejected arguments.
 */
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "tests/engine/services/PreferenceTestSupport.h"
#include "tests/engine/services/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

using namespace std::string_literals;

// Left undefined on purpose of use: a store type listed in StoreTypes without its own
// specialisation does not compile.
template <class Store>
struct StoreMaker;

template <>
struct StoreMaker<MemoryPreferenceStore> {
    std::unique_ptr<IPreferenceStore> Make() { return std::make_unique<MemoryPreferenceStore>(); }
};

template <>
struct StoreMaker<SqlitePreferenceStore> {
    // Held as a member so that the folder lasts as long as the maker, and the database file with
    // it.
    TempFolder folder;
    std::unique_ptr<IPreferenceStore> Make() {
        return std::make_unique<SqlitePreferenceStore>(folder.Path() / "prefs.sqlite");
    }
};

// Every store must behave the same; this suite runs against each of them.
template <class Store>
class PreferenceStoreTest : public ::testing::Test {
protected:
    // Must stay ahead of `store`: it is needed to initialise it, and since members are destroyed
    // in reverse order, the store is gone before the folder that holds its file.
    StoreMaker<Store> maker;
    std::unique_ptr<IPreferenceStore> store = maker.Make();
};

using StoreTypes = ::testing::Types<MemoryPreferenceStore, SqlitePreferenceStore>;
TYPED_TEST_SUITE(PreferenceStoreTest, StoreTypes);

// Keys that would break SQL built by concatenation, keys that differ only after a NUL or in case,
// and values at the edges of each type.
const std::vector<Entry>& Entries() {
    // The s suffix keeps the full length of a literal. Without it, a text with an embedded NUL
    // would be cut there, and the key "nul\0inside" would become plain "nul".
    static const std::vector<Entry> entries{
        {"int.zero", 0},
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"float.tenth", 0.1f},
        {"float.negativeZero", -0.0f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.tiny", std::numeric_limits<float>::denorm_min()},
        {"float.minusInfinity", -std::numeric_limits<float>::infinity()},
        {"float.integral", 3.0f},
        {"string.empty", ""s},
        {"string.nul", "before\0after"s},
        {"string.utf8", "Grüße, 世界 💥"s},
        {"string.sql", "x'); DELETE FROM prefs; --"s},
        {"string.long", std::string(100000, 'q')},
        {"it's", 1},
        {"semi;colon", 2},
        {"'; DROP TABLE prefs; --", "still here"s},
        {"\"quoted\" name", 3.5f},
        {"key with spaces", 4},
        {"Case", 5},
        {"case", 6},
        {"nul\0inside"s, 7},
        {"ключ", "значение"s},
        {std::string(1000, 'k'), 8},
    };
    return entries;
}

TYPED_TEST(PreferenceStoreTest, ReadsBackEveryValueExactly) {
    // Everything is written before anything is read, so two keys that a store confuses, such as
    // "Case" and "case", show up as a wrong value.
    for (const Entry& entry : Entries())
        Put(*this->store, entry.key, entry.value);

    for (const Entry& entry : Entries()) {
        // The fixture base depends on the template parameter, so its members have to be reached
        // through `this->`.
        SCOPED_TRACE(entry.key);
        EXPECT_TRUE(this->store->HasKey(entry.key));
        EXPECT_EQ(Describe(Fetch(*this->store, entry.key, KindOf(entry.value))), Describe(entry.value));
    }
    // The NUL belongs to the key; it does not end it.
    EXPECT_FALSE(this->store->HasKey("nul"));
}

TYPED_TEST(PreferenceStoreTest, MissingKeysReturnTheDefault) {
    for (Kind kind : AllKinds)
        EXPECT_EQ(Describe(Fetch(*this->store, "absent", kind)), Describe(Fallback(kind)));
    // Without a default argument, the getters fall back to zero or an empty string.
    EXPECT_EQ(this->store->GetInt("absent"), 0);
    EXPECT_EQ(this->store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(this->store->GetString("absent"), "");
    EXPECT_FALSE(this->store->HasKey("absent"));
}

TYPED_TEST(PreferenceStoreTest, GettingAnotherTypeReturnsTheDefaultWithoutConverting) {
    // Values that a lenient store would happily convert.
    const std::vector<PreferenceValue> values{7, 3.0f, 0.5f, "42"s, "2.5"s, ""s};
    for (const PreferenceValue& value : values) {
        SCOPED_TRACE(Describe(value));
        // All values share one key, so the previous one is cleared first.
        this->store->DeleteAll();
        Put(*this->store, "key", value);
        for (Kind kind : AllKinds) {
            if (kind == KindOf(value)) continue;
            EXPECT_EQ(Describe(Fetch(*this->store, "key", kind)), Describe(Fallback(kind)));
        }
        // Read last, to show that the gets of other types left the stored value alone.
        EXPECT_EQ(Describe(Fetch(*this->store, "key", KindOf(value))), Describe(value));
    }
}

TYPED_TEST(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    const PreferenceValue samples[] = {11, 2.25f, "text"s};
    for (const PreferenceValue& first : samples) {
        for (const PreferenceValue& second : samples) {
            // Of the nine pairs, the three with equal types are skipped, leaving six real changes
            // of type.
            if (KindOf(first) == KindOf(second)) continue;
            SCOPED_TRACE(Describe(first) + " then " + Describe(second));
            Put(*this->store, "key", first);
            Put(*this->store, "key", second);
            // A key holds one value, not one per type: after 11 and then "text", GetInt must
            // return the default again.
            EXPECT_EQ(Describe(Fetch(*this->store, "key", KindOf(first))), Describe(Fallback(KindOf(first))));
            EXPECT_EQ(Describe(Fetch(*this->store, "key", KindOf(second))), Describe(second));
        }
    }
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    IPreferenceStore& store = *this->store;
    store.SetInt("gone", 1);
    store.SetString("kept", "yes");
    store.DeleteKey("gone");
    // Deleting a key that was never set is accepted without an error.
    store.DeleteKey("never-set");

    EXPECT_FALSE(store.HasKey("gone"));
    // The default -1 differs from the built-in 0, so it shows that the caller's default is used.
    EXPECT_EQ(store.GetInt("gone", -1), -1);
    EXPECT_EQ(store.GetString("kept"), "yes");

    // A deleted key can be used again, here with another type.
    store.SetFloat("gone", 1.5f);
    EXPECT_EQ(store.GetFloat("gone"), 1.5f);
}

TYPED_TEST(PreferenceStoreTest, DeleteAllEmptiesTheStore) {
    for (const Entry& entry : Entries())
        Put(*this->store, entry.key, entry.value);
    this->store->DeleteAll();
    for (const Entry& entry : Entries())
        EXPECT_FALSE(this->store->HasKey(entry.key)) << entry.key;

    // Emptying the store does not close it.
    this->store->SetInt("after", 9);
    EXPECT_EQ(this->store->GetInt("after"), 9);
}

TYPED_TEST(PreferenceStoreTest, EmptyKeyIsRejectedByEveryCall) {
    IPreferenceStore& store = *this->store;
    // The calls are wrapped in functions so that each one throws inside the matcher below, and the
    // name tells which call failed.
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"GetInt", [&] { store.GetInt(""); }},       {"SetInt", [&] { store.SetInt("", 1); }},
        {"GetFloat", [&] { store.GetFloat(""); }},   {"SetFloat", [&] { store.SetFloat("", 1.0f); }},
        {"GetString", [&] { store.GetString(""); }}, {"SetString", [&] { store.SetString("", "x"); }},
        {"HasKey", [&] { store.HasKey(""); }},       {"DeleteKey", [&] { store.DeleteKey(""); }},
    };
    for (const auto& [name, call] : calls) {
        // ThrowsMessage runs the function and checks both the exception type and that its text
        // mentions the argument at fault.
        EXPECT_THAT(call, ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("key")))
            << name;
    }
}

TYPED_TEST(PreferenceStoreTest, NanIsRejectedAndTheOldValueKept) {
    this->store->SetFloat("speed", 2.0f);
    // Infinities are stored, as the entries above show, but NaN is refused before anything is
    // written, so 2.0 survives.
    EXPECT_THAT([&] { this->store->SetFloat("speed", std::nanf("")); },
                ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("value")));
    EXPECT_EQ(this->store->GetFloat("speed"), 2.0f);
}

} // namespace
} // namespace Engine::Testing
