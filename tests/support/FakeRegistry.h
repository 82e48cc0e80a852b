#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Registry.h"

// An in-memory registry that behaves like the advapi32 calls: keys grant an
// access mask, a query into a short buffer fails with "more data", and every
// opened handle is tracked so a leak shows.
class FakeRegistry : public lanchou::Registry {
public:
    struct Value {
        std::uint32_t type;
        std::vector<unsigned char> data;
    };

    static Value sz(const std::string& text, bool withNul = true) {
        Value v{lanchou::reg::kRegSz, {text.begin(), text.end()}};
        if (withNul) v.data.push_back(0);
        return v;
    }
    static Value dword(std::uint32_t n) {
        return {lanchou::reg::kRegDword,
                {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                 static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)}};
    }
    static Value raw(std::uint32_t type, std::vector<unsigned char> data) {
        return {type, std::move(data)};
    }

    void setValue(const std::string& key, const std::string& name, Value value,
                  std::uint32_t granted = lanchou::reg::kKeyAllRights) {
        Key& k = keys_[key];
        k.granted = granted;
        k.values[name] = std::move(value);
    }

    lanchou::reg::Status openKey(lanchou::reg::RootKey root, const std::string& subKey,
                                 std::uint32_t options, std::uint32_t access,
                                 lanchou::reg::KeyHandle& result) override {
        opened.push_back(subKey);
        lastAccess = access;
        result = 0;
        if (root != lanchou::reg::kHkeyLocalMachine || options != 0)
            return lanchou::reg::kErrorFileNotFound;
        auto it = keys_.find(subKey);
        if (it == keys_.end()) return lanchou::reg::kErrorFileNotFound;
        if ((access & ~it->second.granted) != 0) return lanchou::reg::kErrorAccessDenied;
        result = nextHandle_++;
        handles_[result] = subKey;
        return lanchou::reg::kErrorSuccess;
    }

    lanchou::reg::Status queryValue(lanchou::reg::KeyHandle key, const std::string& valueName,
                                    std::uint32_t& type, unsigned char* data,
                                    std::uint32_t& dataSize) override {
        auto h = handles_.find(key);
        if (h == handles_.end()) return 6;  // ERROR_INVALID_HANDLE
        const Key& k = keys_.at(h->second);
        auto v = k.values.find(valueName);
        if (v == k.values.end()) return lanchou::reg::kErrorFileNotFound;
        const auto size = static_cast<std::uint32_t>(v->second.data.size());
        type = v->second.type;
        if (size > dataSize) {
            dataSize = size;
            return lanchou::reg::kErrorMoreData;
        }
        if (size > 0) std::memcpy(data, v->second.data.data(), size);
        dataSize = size;
        return lanchou::reg::kErrorSuccess;
    }

    lanchou::reg::Status closeKey(lanchou::reg::KeyHandle key) override {
        return handles_.erase(key) == 1 ? lanchou::reg::kErrorSuccess : 6;
    }

    std::size_t openHandles() const { return handles_.size(); }

    std::vector<std::string> opened;
    std::uint32_t lastAccess = 0;

private:
    struct Key {
        std::uint32_t granted = lanchou::reg::kKeyAllRights;
        std::map<std::string, Value> values;
    };
    std::map<std::string, Key> keys_;
    std::map<lanchou::reg::KeyHandle, std::string> handles_;
    lanchou::reg::KeyHandle nextHandle_ = 0x100;
};
