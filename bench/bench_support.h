#pragma once
// What the loading benchmarks share: the baseline they compare with (reading and tokenizing the
// same files once) and a processor-time stopwatch.

#include <ctime>
#include <string>
#include <vector>

#include "files/filesystem.h"
#include "text/tokenizer.h"

// Loads each game file and splits every line into words; returns the number of words.
inline size_t tokenizeFiles(const std::vector<std::string>& files) {
    TextLine line;
    size_t words = 0;
    for (const std::string& path : files) {
        FileData file = loadTextFile(path);
        for (const char* text = file.text(); *text;) {
            text = line.read(text);
            words += size_t(line.count);
        }
    }
    return words;
}

// Processor time, so that other work on a shared machine does not skew the ratio.
inline double secondsOf(auto&& work) {
    std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}
