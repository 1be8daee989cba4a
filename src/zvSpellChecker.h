// The spell checker. Only the least that the document asks exists yet.
#pragma once

#include <cstdint>

class zvSpellChecker {
public:
    void DeleteIgnoreList(int32_t /*frameHandle*/) {}
};
