#pragma once
// The protected save store: every value is kept in plain under its key and, scrambled with a
// Vigenere substitution keyed by the device, under the key followed by "mh". A value whose two
// copies disagree (hand-edited, half-written or copied from another device) reads as empty, and
// the caller falls back to its default.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace glacier {

struct SaveLoadData {
    SaveLoadData() = delete;

    static constexpr int kAlphabetSize = 67;
    /// The scrambling alphabet. Its order is part of the save format: never change it.
    static constexpr std::array<char, kAlphabetSize> banKyTu = {
        '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
        'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
        'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z',
        'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
        'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',
        ';', '-', '.', ',', '/'};

    /// The scrambling key: the "saveStoreInitialKey" setting until start-up derives it from the device.
    static std::string khoaBiMat;

    /// Index of `c` in the alphabet, or -1 when it is not part of it.
    static int Position(char c);
    /// Stores `value` under `key` (and its scrambled copy under key + "mh" when protected), then flushes.
    static void SaveData(std::string_view key, std::string_view value, bool protect);
    /// The plain value; when protected, empty unless the scrambled copy verifies it.
    static std::string LoadData(std::string_view key, bool protect);
    /// Removes the key and its scrambled copy, then flushes.
    static void DeleteVar(std::string_view key);
    /// Scrambles `text` with `key`; characters outside the alphabet are dropped.
    static std::string MaHoaVigenere(std::string_view text, std::string_view key);
    /// Unscrambles `text` with `key`; characters outside the alphabet are dropped.
    static std::string GiaiMaVigenere(std::string_view text, std::string_view key);
    /// The key's alphabet positions stretched to the text's length (out-of-alphabet key characters
    /// are skipped, leaving zeros at the tail). An empty key gives all zeros.
    static std::vector<int> ViTriPhanTuKhoa(std::string_view text, std::string_view key);

    /// The key derived from a device id: its first five characters. An empty id falls back to the
    /// install id (see InstallId), so the key is never empty.
    static std::string DeviceKey(std::string_view deviceId);
    /// Switches to the key derived from this device (start-up, before the first read).
    static void UseDeviceKey(std::string_view deviceId);
    /// Re-reads the "saveStoreInitialKey" setting, unless the device key is already in use.
    static void RefreshInitialKey();
    /// Puts the key back to the "saveStoreInitialKey" setting (tests).
    static void ResetKey();

    /// How the protected values in the store fare with the current key.
    struct KeyCheck {
        int values = 0;                       // protected values with both copies present
        std::vector<std::string> unverified;  // keys of those whose copies disagree
        int telling = 0;            // those of two or more letters, which tell one key from another
        int tellingUnverified = 0;  // of those, the ones whose copies disagree
    };
    /// Checks every protected value of the store with the current key.
    static KeyCheck VerifyAll();
    /// True when so many values fail at once that the key changed (a new device id, a store from
    /// another device), rather than some values being edited: at least kChangedKeyMinValues fail,
    /// and they are at least kChangedKeyPercent percent of all protected values. Only values of
    /// two or more letters count: the key is the device id's first five characters, so a new id
    /// with the same first one (1 in 16) still reads every one-letter value right, and those
    /// chance matches must not hide the change.
    static bool KeyChanged(const KeyCheck& check);
    static constexpr int kChangedKeyMinValues = 3;
    static constexpr int kChangedKeyPercent = 90;
};

/// A stable id generated once for this installation, used in place of a device id the platform
/// does not supply. It is kept outside the save store, in the file `filePath` (the front end
/// points it into the user's data folder); with no file it lives for the process only.
struct InstallId {
    InstallId() = delete;
    static std::string filePath;
    /// The id: cached, else read from the file, else generated and written to the file.
    static std::string Get();
    /// Uses `id` from now on (tests, or a front end that keeps the id elsewhere).
    static void Set(std::string id);
    /// Forgets the cached id (the file is left alone).
    static void Forget();
};

}  // namespace glacier
