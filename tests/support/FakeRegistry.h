/*
 * Stands in for the platform registry: setValue seeds keys, openKey hands out numbered handles,
 * queryValue reads through them and closeKey retires them, so a query works only between a
 * successful open and its close. Afterwards a test reads opened, lastAccess and openHandles to see
 * which keys were asked for, with what access, and whether every handle was closed.
 */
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
class FakeRegistry : public lanchou::platform::Registry {
public:
    struct Value {
        std::uint32_t type;
        std::vector<unsigned char> data;
    };

    // Stores the text bytes plus one zero byte unless withNul is false, so "ab" gives three bytes.
    static Value sz(const std::string& text, bool withNul = true) {
        Value v{lanchou::platform::reg::kRegSz, {text.begin(), text.end()}};
        if (withNul) v.data.push_back(0);
        return v;
    }
    // Little-endian, low byte first: 0x01020304 is stored as 04 03 02 01.
    static Value dword(std::uint32_t n) {
        return {lanchou::platform::reg::kRegDword,
                {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                 static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)}};
    }
    static Value raw(std::uint32_t type, std::vector<unsigned char> data) {
        return {type, std::move(data)};
    }

    // Creates the key on first use; every call resets its granted mask, so the last call for a key
    // decides it.
    void setValue(const std::string& key, const std::string& name, Value value,
                  std::uint32_t granted = lanchou::platform::reg::kKeyAllRights) {
        Key& k = keys_[key];
        k.granted = granted;
        k.values[name] = std::move(value);
    }

    lanchou::platform::reg::Status openKey(lanchou::platform::reg::RootKey root,
                                           const std::string& subKey, std::uint32_t options,
                                           std::uint32_t access,
                                           lanchou::platform::reg::KeyHandle& result) override {
        opened.push_back(subKey);
        lastAccess = access;
        result = 0;
        // Only the local-machine root with no options is served; anything else reads as not found.
        if (root != lanchou::platform::reg::kHkeyLocalMachine || options != 0)
            return lanchou::platform::reg::kErrorFileNotFound;
        auto it = keys_.find(subKey);
        if (it == keys_.end()) return lanchou::platform::reg::kErrorFileNotFound;
        // Denied if access asks for any bit outside granted: granted 0b0011 with access 0b0101
        // leaves 0b0100, so the open fails.
        if ((access & ~it->second.granted) != 0) return lanchou::platform::reg::kErrorAccessDenied;
        // Handles count up from 0x100 and are never reused, so none equals the 0 that a failed
        // open leaves.
        result = nextHandle_++;
        handles_[result] = subKey;
        return lanchou::platform::reg::kErrorSuccess;
    }

    lanchou::platform::reg::Status queryValue(lanchou::platform::reg::KeyHandle key,
                                              const std::string& valueName, std::uint32_t& type,
                                              unsigned char* data,
                                              std::uint32_t& dataSize) override {
        auto h = handles_.find(key);
        if (h == handles_.end()) return 6;  // ERROR_INVALID_HANDLE
        const Key& k = keys_.at(h->second);
        auto v = k.values.find(valueName);
        if (v == k.values.end()) return lanchou::platform::reg::kErrorFileNotFound;
        const auto size = static_cast<std::uint32_t>(v->second.data.size());
        type = v->second.type;
        // Type and needed size are reported even on a short buffer: a 10-byte value asked into 4
        // bytes returns more data with dataSize set to 10.
        if (size > dataSize) {
            dataSize = size;
            return lanchou::platform::reg::kErrorMoreData;
        }
        if (size > 0) std::memcpy(data, v->second.data.data(), size);
        dataSize = size;
        return lanchou::platform::reg::kErrorSuccess;
    }

    lanchou::platform::reg::Status closeKey(lanchou::platform::reg::KeyHandle key) override {
        return handles_.erase(key) == 1 ? lanchou::platform::reg::kErrorSuccess : 6;
    }

    std::size_t openHandles() const { return handles_.size(); }

    std::vector<std::string> opened;
    std::uint32_t lastAccess = 0;

private:
    struct Key {
        std::uint32_t granted = lanchou::platform::reg::kKeyAllRights;
        std::map<std::string, Value> values;
    };
    std::map<std::string, Key> keys_;
    std::map<lanchou::platform::reg::KeyHandle, std::string> handles_;
    lanchou::platform::reg::KeyHandle nextHandle_ = 0x100;
};
