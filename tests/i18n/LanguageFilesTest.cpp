// The language files: the shipped ones are sound, and each kind of broken file is reported with
// its path and its fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "i18n/AllLanguages.h"

namespace glacier {
namespace {

using Json = nlohmann::ordered_json;
// The files are read from the source tree, so tests change copies in memory or in a temp folder,
// not these.
const std::string kData = std::string(GLACIER_SOURCE_DIR) + "/data";

std::string ReadText(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, which the raw text edits below depend on. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped files, in language order.
std::vector<LanguageFile> ShippedFiles() {
    // The order in languages.json decides each file's position, and the tests index the result
    // with the kLang constants, so the two orders must agree.
    const Json list = Json::parse(ReadText(kData + "/i18n/languages.json"));
    std::vector<LanguageFile> files;
    for (const auto& name : list["languages"]) {
        const std::string path = kData + "/i18n/" + name.get<std::string>() + ".json";
        files.push_back({path, ReadText(path)});
    }
    return files;
}

// Matches a part of a message, so an expected fault can start at the file name and leave out the
// folder before it.
bool HasFault(const std::vector<std::string>& faults, const std::string& part) {
    for (const std::string& f : faults)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) out += "\n  " + f;
    return out;
}

TEST(LanguageFiles, ShippedFilesAreSoundAndLoaded) {
    // This checks the table already held in memory; the files are then read and validated
    // separately below.
    EXPECT_TRUE(LanguageTableFaults().empty()) << Joined(LanguageTableFaults());
    const std::vector<LanguageFile> files = ShippedFiles();
    ASSERT_EQ(files.size(), size_t(kLanguageCount));
    EXPECT_TRUE(ValidateLanguageFiles(files).empty()) << Joined(ValidateLanguageFiles(files));
    // Every field the build declares is in the table, filled in every language.
    for (std::string_view key : DeclaredTextKeys()) {
        const LangText* texts = FindTextKey(key);
        // The loop below reads through the pointer, so a declared key without an entry must end
        // the test here.
        ASSERT_NE(texts, nullptr) << key;
        for (const std::string& t : *texts) EXPECT_FALSE(t.empty()) << key;
    }
    ASSERT_EQ(TableLanguages().size(), size_t(kLanguageCount));
    EXPECT_EQ(TableLanguages()[kLangEN].fileName, "English");
    EXPECT_EQ(TableLanguages()[kLangSA].fontA.script, "Arab");
    EXPECT_TRUE(TableLanguages()[kLangSA].fontB.rightToLeft);
    EXPECT_EQ(TableLanguages()[kLangKR].fontA.face, 1);
}

// One edit and the message it must cause. The edit works on parsed JSON, so it can only make
// faults that survive being written out again; repeated keys and cut-off text are tested on the
// raw text instead.
struct BrokenCase {
    const char* what;
    size_t file;                                  // which language file is changed
    std::function<void(Json&)> edit;              // applied to its parsed contents
    const char* fault;                            // part of the expected message
};

TEST(LanguageFiles, EachBrokenFileIsNamedWithItsFault) {
    // The same kind of edit can give different messages depending on the file: a key erased from
    // Russian is reported as missing, while one erased from English is reported as a key the game
    // uses. In the list case, erase(6) takes the seventh item away, so the message counts 6.
    const BrokenCase cases[] = {
        {"a key missing in one language", kLangRU, [](Json& j) { j["texts"].erase("menuPlay"); },
         "Russian.json: text key \"menuPlay\" is missing"},
        {"a key only one language has", kLangFR, [](Json& j) { j["texts"]["menuPlayy"] = "JOUER"; },
         "French.json: text key \"menuPlayy\" is not in"},
        {"a key the game uses gone from every file", kLangEN, [](Json& j) { j["texts"].erase("playYouWin"); },
         "English.json: text key \"playYouWin\", which the game uses, is missing"},
        {"a list with an item too few", kLangDE, [](Json& j) { j["lists"]["heroInfoHero"].erase(6); },
         "German.json: list \"heroInfoHero\" has 6 items"},
        {"an empty text", kLangES, [](Json& j) { j["texts"]["menuOn"] = ""; }, "Spanish.json: text \"menuOn\" is empty"},
        {"a text that is a number", kLangPT, [](Json& j) { j["texts"]["menuOn"] = 1; },
         "Portuguese.json: text \"menuOn\" is not a text"},
        {"an unknown field", kLangJP, [](Json& j) { j["colour"] = "red"; }, "Japanese.json: unknown field \"colour\""},
        {"a font without a file", kLangKR, [](Json& j) { j["fontA"].erase("file"); },
         "Korean.json: fontA.file must name a font file"},
        {"a font with a bad script", kLangCN, [](Json& j) { j["fontB"]["script"] = "Chinese"; },
         "Chinese.json: fontB.script must be a four-letter script code"},
        {"a code used twice", kLangVN, [](Json& j) { j["code"] = "EN"; }, "Vietnamese.json: code EN is used twice"},
        {"a bad code", kLangSA, [](Json& j) { j["code"] = "ar"; }, "Arabic.json: \"code\" must be two capital letters"},
        {"texts given as a list", kLangFR, [](Json& j) { j["texts"] = Json::array({"JOUER"}); },
         "French.json: \"texts\" must be an object of text keys"},
        {"a font given as a name", kLangRU, [](Json& j) { j["fontB"] = "NotoSans"; }, "Russian.json: fontB is not an object"},
        {"a list item that is a number", kLangVN, [](Json& j) { j["lists"]["otherNameItemBonus"][2] = 3; },
         "Vietnamese.json: list \"otherNameItemBonus\" item 2 is not a text"},
        {"a list given as an object", kLangJP, [](Json& j) { j["lists"]["otherInfoItemBonus"] = Json::object(); },
         "Japanese.json: list \"otherInfoItemBonus\" must be a named list of texts"},
        {"a text that is an object", kLangDE, [](Json& j) { j["texts"]["menuOff"] = Json::object({{"a", "b"}}); },
         "German.json: text \"menuOff\" is not a text"},
        {"a code that is a number", kLangES, [](Json& j) { j["code"] = 7; }, "Spanish.json: \"code\" must be two capital letters"},
        {"a text with a tab", kLangEN, [](Json& j) { j["texts"]["menuOn"] = "O\tn"; },
         "English.json: text \"menuOn\" holds a tab"},
    };
    for (const BrokenCase& c : cases) {
        // Each case starts from fresh copies, so edits do not add up. The whole set is passed
        // because some faults show only between files, such as Vietnamese taking the code EN that
        // English already has.
        std::vector<LanguageFile> files = ShippedFiles();
        Json j = Json::parse(files[c.file].jsonText);
        c.edit(j);
        files[c.file].jsonText = j.dump(2);
        const std::vector<std::string> faults = ValidateLanguageFiles(files);
        // Other faults may be reported alongside the expected one, and a failed case does not stop
        // those after it.
        EXPECT_TRUE(HasFault(faults, c.fault)) << c.what << ":" << Joined(faults);
    }
}

// Faults that only the raw text can carry.
TEST(LanguageFiles, RawTextFaults) {
    {
        std::vector<LanguageFile> files = ShippedFiles();
        std::string& t = files[kLangRU].jsonText;
        const size_t at = t.find("\"menuOn\"");
        ASSERT_NE(at, std::string::npos);
        // A parsed object holds one value per key, so a repeat has to be put into the text itself.
        // The new entry lands just before the existing one, inside the same object.
        t.insert(at, "\"menuOn\": \"Вкл\",\n    ");
        EXPECT_TRUE(HasFault(ValidateLanguageFiles(files), "Russian.json: \"menuOn\" is written twice"));
    }
    {
        std::vector<LanguageFile> files = ShippedFiles();
        std::string& t = files[kLangFR].jsonText;
        // The + 1 steps past the opening quote, so the byte C3 is followed by the letter A (41
        // hex), which cannot continue a UTF-8 sequence. Either message will do: the parser may
        // refuse the text, or a separate check may find the bad byte.
        t.insert(t.find("\"Activé\"") + 1, "\xC3");  // a lead byte with no continuation
        EXPECT_TRUE(HasFault(ValidateLanguageFiles(files), "French.json: not a JSON object") ||
                    HasFault(ValidateLanguageFiles(files), "not valid UTF-8"));
    }
    {
        std::vector<LanguageFile> files = ShippedFiles();
        // The object is opened but never closed, so parsing fails before any field can be checked.
        files[kLangDE].jsonText = "{\"code\": \"DE\",";
        EXPECT_TRUE(HasFault(ValidateLanguageFiles(files), "German.json: not a JSON object"));
    }
    {
        std::vector<LanguageFile> files = ShippedFiles();
        // Dropping the last file leaves 10 of the 11 languages, with nothing wrong in the files
        // that remain.
        files.pop_back();
        EXPECT_TRUE(HasFault(ValidateLanguageFiles(files), "the language list names 10 languages, the game has 11"));
    }
}

// A table read from another folder replaces the texts in place: references into it stay good,
// and a missing file is named.
TEST(LanguageFiles, ReadingAnotherFolderRewritesTheTableInPlace) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("glacier_i18n_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "i18n");
    // The whole folder is copied, language list included, because a load reads the complete set.
    // The loader is given the parent of i18n, as with kData.
    for (const auto& e : fs::directory_iterator(kData + "/i18n")) fs::copy_file(e.path(), dir / "i18n" / e.path().filename());

    // Bound before the reload on purpose: if loading replaced the storage instead of its contents,
    // this reference would no longer show the new text.
    const LangText& play = AllLanguages::menuPlay;
    const std::string english = dir / "i18n" / "English.json";
    Json j = Json::parse(ReadText(english));
    j["texts"]["menuPlay"] = "GO";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load reads it.
    std::ofstream(english) << j.dump(2);
    EXPECT_TRUE(LoadLanguageTable(dir.string()).empty());
    EXPECT_EQ(play[kLangEN], "GO");
    // The static field and the lookup by key must lead to the same object, not to two copies.
    EXPECT_EQ(&play, FindTextKey("menuPlay"));
    EXPECT_EQ(LanguageTableDir(), dir.string());

    fs::remove(dir / "i18n" / "Korean.json");
    EXPECT_TRUE(HasFault(LoadLanguageTable(dir.string()), "Korean.json: cannot be read"));

    // The table is shared by the whole process, so the shipped texts are loaded again; otherwise
    // later tests would find "GO" in place of "PLAY".
    EXPECT_TRUE(LoadLanguageTable(kData).empty());
    EXPECT_EQ(play[kLangEN], "PLAY");
    EXPECT_EQ(AllLanguages::listLangShort[kLangKR], "KR");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace glacier
