// Language files (data/i18n): any text as one language's file is checked against the English file
// and this build's keys; faults name the file.
#include "fuzz/FuzzInput.h"
#include "i18n/AllLanguages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string english = glacier::fuzz::DataFile("i18n/English.json");
    const uint8_t* d = data;
    size_t n = size;
    // 0: the fuzzed file is the first (English) one; 1: it is a second language checked against it.
    const unsigned which = glacier::fuzz::Pick(d, n, 2);
    std::vector<glacier::LanguageFile> files;
    if (which == 1) files.push_back({"data/i18n/English.json", english});
    files.push_back({"data/i18n/Fuzz.json", glacier::fuzz::Text(d, n)});
    (void)glacier::ValidateLanguageFiles(files);
    return 0;
}
