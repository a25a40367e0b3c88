// The registry key wrapper: open, create and close, and the access a key is
// opened with (read-only unless more is asked).
#include "framework/registry_key.h"

#include <gtest/gtest.h>

namespace {

const char kTestRoot[] = "SOFTWARE\\LeilaoTests";
const char kTestKey[] = "SOFTWARE\\LeilaoTests\\RegistryKey";

TEST(RegistryKey, OpenCreateCloseWithTheAccessAsked)
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot); // left over from an earlier run

    CRegistryKey key;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.Open(kTestKey));
    EXPECT_FALSE(key.IsOpen());
    bool created = false;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(kTestKey, HKEY_CURRENT_USER, KEY_READ | KEY_WRITE, nullptr, &created));
    EXPECT_TRUE(created);
    EXPECT_EQ(HKEY_CURRENT_USER, key.GetRoot());
    const DWORD written = 4242;
    EXPECT_EQ(ERROR_SUCCESS, key.SetValue("Valor", REG_DWORD, &written, sizeof(written)));
    key.Close();
    key.Close(); // harmless
    EXPECT_FALSE(key.IsOpen());

    // Opened for reading, the key reads but refuses a write.
    ASSERT_EQ(ERROR_SUCCESS, key.Open(kTestKey));
    EXPECT_EQ(REGSAM(KEY_READ), key.GetAccess());
    DWORD type = 0, value = 0, size = sizeof(value);
    EXPECT_EQ(ERROR_SUCCESS, key.QueryValue("Valor", type, &value, size));
    EXPECT_EQ(DWORD(REG_DWORD), type);
    EXPECT_EQ(written, value);
    EXPECT_EQ(sizeof(value), size);
    EXPECT_EQ(ERROR_ACCESS_DENIED, key.SetValue("Valor", REG_DWORD, &written, sizeof(written)));

    // An existing key is opened, not created again.
    EXPECT_EQ(ERROR_SUCCESS, key.Create(kTestKey, HKEY_CURRENT_USER, KEY_READ | KEY_WRITE, nullptr, &created));
    EXPECT_FALSE(created);
    EXPECT_EQ(ERROR_SUCCESS, key.SetValue("Valor", REG_DWORD, &written, sizeof(written)));
    key.Close();
    EXPECT_EQ(ERROR_INVALID_HANDLE, key.QueryValue("Valor", type, &value, size));
    EXPECT_EQ(ERROR_SUCCESS, ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot));
}

} // namespace
