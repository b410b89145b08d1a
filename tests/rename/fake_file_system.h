#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rename/file_system.h"

namespace bastrel::testing {

// An in-memory folder tree: each file has a content tag and an attribute word.
class FakeFileSystem : public FileSystem {
public:
    struct File {
        std::string content;
        AttributeWord attributes = attribute::normal;
    };
    std::map<std::string, File> files;  // by full path
    // "open F", "check F", "read P", "set P W", "move A B"
    std::vector<std::string> calls;
    std::map<std::string, std::error_code> failingMoves;  // by source path
    std::map<std::string, std::error_code> failingSets;   // by path
    // Entries that their read finds not to be renamed, with the reason; by path.
    std::map<std::string, std::error_code> refusals;
    // The folder that each path names now; a path not given names the identified folder.
    std::map<std::string, FolderIdentity> folders;

    void add(const std::string& path, std::string content,
             AttributeWord attributes = attribute::normal) {
        files[path] = {std::move(content), attributes};
    }

    std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder) override {
        return std::make_unique<Hidden>(*this, folder.string());
    }

    std::unique_ptr<OpenFolder> openFolder(const ChosenFolder& folder,
                                           std::error_code& error) override {
        calls.push_back("open " + folder.path.string());
        error = replaced(folder);
        if (error) {
            return nullptr;
        }
        return std::make_unique<Open>(*this, folder);
    }

private:
    struct Entry : EntryAttributes {
        Entry(AttributeWord word, std::error_code refused) : bits(word), refused(refused) {}
        AttributeWord word() const override { return bits; }
        std::error_code refusal() const override { return refused; }
        AttributeWord bits;
        std::error_code refused;
    };

    static std::string join(const std::string& folder, const std::string& name) {
        return folder.ends_with('/') ? folder + name : folder + "/" + name;
    }

    std::error_code replaced(const ChosenFolder& folder) const {
        const auto now = folders.find(folder.path.string());
        if (now != folders.end() && now->second != folder.identity) {
            return FileError::folderReplaced;
        }
        return {};
    }

    class Hidden : public HiddenAttributeCheck {
    public:
        Hidden(const FakeFileSystem& fake, std::string folder)
            : fake_(fake), folder_(std::move(folder)) {}
        bool isHidden(const std::string& name) const override {
            const auto found = fake_.files.find(join(folder_, name));
            return found != fake_.files.end() && (found->second.attributes & attribute::hidden);
        }

    private:
        const FakeFileSystem& fake_;
        std::string folder_;
    };

    class Open : public OpenFolder {
    public:
        Open(FakeFileSystem& fake, ChosenFolder chosen) : fake_(fake), chosen_(std::move(chosen)) {}

        const ChosenFolder& chosen() const override { return chosen_; }
        std::error_code check() override {
            fake_.calls.push_back("check " + chosen_.path.string());
            return fake_.replaced(chosen_);
        }
        std::unique_ptr<EntryAttributes> readAttributes(const std::string& name,
                                                        AttributeWord) override {
            const std::string path = pathOf(name);
            fake_.calls.push_back("read " + path);
            const auto found = fake_.files.find(path);
            if (found == fake_.files.end()) {
                return nullptr;
            }
            const auto refused = fake_.refusals.find(path);
            return std::make_unique<Entry>(found->second.attributes, refused == fake_.refusals.end()
                                                                         ? std::error_code{}
                                                                         : refused->second);
        }
        std::error_code setAttributes(const std::string& name, AttributeWord word,
                                      EntryAttributes*) override {
            const std::string path = pathOf(name);
            fake_.calls.push_back("set " + path + " " + std::to_string(word));
            if (const auto failing = fake_.failingSets.find(path);
                failing != fake_.failingSets.end()) {
                return failing->second;
            }
            const auto found = fake_.files.find(path);
            if (found == fake_.files.end()) {
                return std::make_error_code(std::errc::no_such_file_or_directory);
            }
            found->second.attributes = reportedAttributes(word);
            return {};
        }
        std::error_code moveNoReplace(const std::string& fromName,
                                      const std::string& toName) override {
            const std::string from = pathOf(fromName);
            const std::string to = pathOf(toName);
            fake_.calls.push_back("move " + from + " " + to);
            if (const auto failing = fake_.failingMoves.find(from);
                failing != fake_.failingMoves.end()) {
                return failing->second;
            }
            const auto source = fake_.files.find(from);
            if (source == fake_.files.end()) {
                return std::make_error_code(std::errc::no_such_file_or_directory);
            }
            if (from == to) {
                return {};
            }
            if (fake_.files.contains(to)) {
                return std::make_error_code(std::errc::file_exists);
            }
            fake_.files[to] = source->second;
            fake_.files.erase(from);
            return {};
        }

    private:
        std::string pathOf(const std::string& name) const {
            return join(chosen_.path.string(), name);
        }

        FakeFileSystem& fake_;
        ChosenFolder chosen_;
    };
};

}  // namespace bastrel::testing
