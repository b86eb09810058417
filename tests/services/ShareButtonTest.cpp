/*
 * Checks that a share button puts its card picture into the data folder as a whole PNG file, and
 * that a press hands that file's path, with text, link and subject, to the share service. The
 * fixture provides a temporary data folder and a service that records its calls; launch() plays
 * one scene start and waits for the write, after which the tests read the file, the log and the
 * recorded calls. The write runs beside the frames, so a test has to call finishWrites() before it
 * looks at the disk. Write options and the platform override are static state shared by the tests,
 * so the fixture's destructor resets them. The last test loads the game's real scenes instead of
 * the fixture's empty one.
 */
#include "Runtime.h"
#include "platform/input/Application.h"
#include "platform/render/PictureFile.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/NativeShare.h"
#include "platform/services/ShareSheetScreen.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PngEncoding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ShareButton.h"
#include "support/EngineFixture.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The fields stand in the order of share()'s parameters, because the recorder fills them by
// position. All four are strings, so a swapped pair would still compile.
struct ShareCall {
    std::string text, imagePath, link, subject;
};

class RecordingShareService final : public qv::ShareService {
public:
    void share(const std::string& text, const std::string& imagePath, const std::string& link,
               const std::string& subject) override {
        calls.push_back({text, imagePath, link, subject});
    }
    std::vector<ShareCall> calls;
};

/// A 3 × 2 picture with a distinct colour in every pixel.
std::vector<std::uint8_t> cardPixels() {
    std::vector<std::uint8_t> rgba;
    // Six opaque pixels, running from (0, 200, 90) at i = 0 to (200, 50, 90) at i = 5. Both
    // varying channels stay within a byte, so no two pixels wrap round to the same colour.
    for (int i = 0; i < 6; ++i) rgba.insert(rgba.end(), {std::uint8_t(40 * i), std::uint8_t(200 - 30 * i), 90, 255});
    return rgba;
}

/// That picture's PNG file, as content ships it.
std::shared_ptr<qv::PictureFile> picture(std::string bytes = qv::encodePng(3, 2, cardPixels().data()).value()) {
    return std::make_shared<qv::PictureFile>("card", std::move(bytes));
}

class ShareButtonTest : public EngineFixture {
protected:
    ShareButtonTest() {
        engine().provide<qv::DataFolder>(&folder_);
        engine().provide<qv::ShareService>(&sheet_);
    }
    ~ShareButtonTest() override {
        // Done here and not at the end of a test, because a failed ASSERT leaves the test early
        // and the static settings would reach the next one.
        ShareButton::setWriteOptions({});
        qv::Application::clearPlatformOverride();
    }

    /// A scene start with one share button: a new scene, the button made as a scene file makes
    /// it (its fields set before it wakes), its first frame. The picture is written beside the
    /// frames; this waits for it.
    ShareButton& launch(std::shared_ptr<qv::PictureFile> tex = picture()) {
        qv::SceneManager::loadEmpty("Menu");
        ShareButton& share = addButton(std::move(tex));
        step(1);
        ShareButton::finishWrites();
        return share;
    }
    ShareButton& addButton(std::shared_ptr<qv::PictureFile> tex = picture()) {
        qv::GameObject* o = qv::GameObject::create("ShareButton");
        // Inactive while it is put together, so that ShareButton wakes at setActive(true) with its
        // Button and NativeShare beside it and its picture set.
        o->setActive(false);
        o->addComponent<qv::Button>();
        o->addComponent<qv::NativeShare>();
        auto* share = o->addComponent<ShareButton>();
        share->tex = qv::AssetRef<qv::PictureFile>(std::move(tex), "card");
        o->setActive(true);
        return *share;
    }
    fs::path file() const { return dir_ / "ShareImage.png"; }

    // The order of these members matters: dir_ is read from dirFolder_ and folder_ is built from
    // dir_, and members are initialised in the order they are declared.
    TempFolder dirFolder_;
    fs::path dir_ = dirFolder_.path();
    qv::DataFolder folder_{dir_};
    RecordingShareService sheet_;
};

TEST_F(ShareButtonTest, TheFirstStartWritesThePictureAsAPngAndLogsItsPath) {
    launch();
    EXPECT_EQ(ShareButton::path(), dir_.string() + "/ShareImage.png");
    EXPECT_EQ(log().count(ShareButton::path()), 1);
    std::shared_ptr<qv::Texture> written = qv::Texture::loadPng(file().string());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->width(), 3);
    EXPECT_EQ(written->height(), 2);
    EXPECT_EQ(written->pixels(), cardPixels());
    EXPECT_FALSE(fs::exists(dir_ / "ShareImage.png.tmp"));
}

TEST_F(ShareButtonTest, AWholePictureWrittenOnceIsKeptAndADeletedOneIsWrittenAgain) {
    launch();
    // Another whole picture stays, as a file written once is never written again.
    std::vector<std::uint8_t> grey(4 * 5 * 5, 128);
    // Five by five against the card's three by two, so the file's bytes tell which of the two
    // pictures is there.
    const std::string other = qv::encodePng(5, 5, grey.data()).value();
    writeFile(file(), other);
    // The path is logged once for each write, so an unchanged count means the second start wrote
    // nothing, and one more means the deleted file was written again.
    const int lines = log().count(ShareButton::path());
    launch();
    EXPECT_EQ(log().count(ShareButton::path()), lines);
    EXPECT_EQ(readFile(file()), other);

    fs::remove(file());
    launch();
    EXPECT_EQ(log().count(ShareButton::path()), lines + 1);
    EXPECT_NE(qv::Texture::loadPng(file().string()), nullptr);
}

TEST_F(ShareButtonTest, WhatIsNoWholePictureInItsPlaceIsReplacedByTheFileAndNothingOutsideIsTouched) {
    TempFolder outside;
    const std::string stranger = "not the game's";
    writeFile(outside / "theirs.png", stranger);
    std::vector<std::uint8_t> grey(4 * 5 * 5, 128);
    // Cutting 20 bytes off this takes the 12-byte IEND chunk and 8 bytes of the chunk before it.
    // The signature and header remain, so a look at the start of the file alone would not notice.
    const std::string whole = qv::encodePng(5, 5, grey.data()).value();
    const struct {
        const char* name;
        std::function<void()> place;
        bool keptAside;  // a folder is moved aside with what it holds
    } cases[] = {
        {"a cut file", [&] { writeFile(file(), whole.substr(0, whole.size() - 20)); }, false},
        {"an empty file", [&] { writeFile(file(), ""); }, false},
        {"a folder", [&] {
             fs::create_directory(file());
             writeFile(file() / "inside", "kept");
         }, true},
        {"a link out of the data folder", [&] { fs::create_symlink(outside / "theirs.png", file()); }, false},
        {"a link to a whole picture elsewhere", [&] {
             writeFile(outside / "whole.png", whole);
             fs::create_symlink(outside / "whole.png", file());
         }, false},
        {"a dangling link", [&] { fs::create_symlink(outside / "nothing.png", file()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a link itself and not its target, so clearing up after the link cases
        // leaves the outside files for the checks below.
        fs::remove_all(file());
        // Frees the name for the next case, and keeps the folder case's moved contents from
        // showing up in the cases after it.
        fs::remove_all(dir_ / "ShareImage.png.damaged-1");
        c.place();
        launch();
        EXPECT_TRUE(log().contains("[share] " + file().string() + " is not a whole picture; writing it again"));
        // symlink_status looks at the entry itself. A status that follows links would report a
        // regular file even if the link to theirs.png were still in place.
        EXPECT_EQ(fs::symlink_status(file()).type(), fs::file_type::regular);
        std::shared_ptr<qv::Texture> written = qv::Texture::loadPng(file().string());
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->pixels(), cardPixels());
        // Writing through the link instead of replacing it would have changed this file.
        EXPECT_EQ(readFile(outside / "theirs.png"), stranger);
        // The outside folder is not cleared between cases, so this file exists from the case that
        // makes it onwards.
        if (fs::exists(outside / "whole.png")) {
            EXPECT_EQ(readFile(outside / "whole.png"), whole);
        }
        // Opening the dangling link for writing would have created its target here.
        EXPECT_FALSE(fs::exists(outside / "nothing.png"));
        // Checks both ways: the folder's file has to turn up under the new name, and in the other
        // cases it must not.
        EXPECT_EQ(readFile(dir_ / "ShareImage.png.damaged-1" / "inside") == "kept", c.keptAside);
        EXPECT_FALSE(fs::exists(dir_ / "ShareImage.png.tmp"));
    }
}

TEST_F(ShareButtonTest, AWriteCutShortLeavesNoPictureSoTheNextStartWritesAWholeOne) {
    // The hook runs before the new file takes the picture's name, so throwing here stands for a
    // write that stopped halfway.
    ShareButton::setWriteOptions({.beforeReplace = [] { throw std::runtime_error("power cut"); }});
    launch();
    EXPECT_FALSE(fs::exists(file()));

    ShareButton::setWriteOptions({});
    launch();
    std::shared_ptr<qv::Texture> written = qv::Texture::loadPng(file().string());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->pixels(), cardPixels());
    // Looked at only after the second start: whatever the interrupted write left under the
    // temporary name must be gone by then.
    EXPECT_FALSE(fs::exists(dir_ / "ShareImage.png.tmp"));
}

// A PNG file whose bytes are not what decoding and encoding it again would give: a text chunk
// rides after the header.
std::string pngWithANote(const std::string& png) {
    // The CRC-32 that PNG uses, bit by bit. The term 0u - (c & 1u) is all ones when the low bit is
    // set and zero otherwise, so the polynomial is applied without a branch. Bytes are read as
    // unsigned because a negative char would spread its sign over the upper bits.
    auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xffffffffu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return c ^ 0xffffffffu;
    };
    // PNG stores its numbers with the highest byte first: 29 becomes 0, 0, 0, 29.
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The zero byte separates keyword from text. It is added as a char because a string literal
    // would end at it.
    const std::string body = std::string("tEXt") + "Comment" + '\0' + "shipped with the game";
    // The length counts the data alone, while the CRC covers type and data. Here body is 4 + 7 + 1
    // + 21 = 33 bytes, so the length written is 29.
    const std::string chunk = be32(static_cast<std::uint32_t>(body.size() - 4)) + body + be32(crc(body));
    const std::size_t afterHeader = 8 + 25;  // signature, then IHDR's length, type, 13 bytes and CRC
    return png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

TEST_F(ShareButtonTest, TheCardIsThePicturesOwnFileAndNoOtherIsHandedOnAsOne) {
    const std::string encoded = qv::encodePng(3, 2, cardPixels().data()).value();
    const struct {
        const char* name;
        std::string bytes;
        // The whole file has to come first: the log keeps the lines of earlier cases, and this
        // case expects no complaint in it. The cut of 12 bytes in the next one removes just the
        // IEND chunk, leaving the pixel data complete.
        bool written;
    } cases[] = {
        {"a whole PNG file", pngWithANote(encoded), true},
        {"a PNG file cut short", encoded.substr(0, encoded.size() - 12), false},
        {"no PNG at all", "GIF89a not a card", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file());
        launch(picture(c.bytes));
        EXPECT_EQ(fs::exists(file()), c.written);
        EXPECT_EQ(log().contains("is not a whole PNG file"), !c.written);
        if (c.written) {
            EXPECT_EQ(readFile(file()), c.bytes) << "byte for byte, the note kept";
        }
    }
}

// The write runs beside the frames: the scene goes on while the disk holds the write back, and a
// button that wakes meanwhile neither writes the picture again nor logs it again.
TEST_F(ShareButtonTest, AWriteHeldUpByTheDiskHoldsUpNoFrame) {
    std::promise<void> diskFree;
    // Shared so that the hook can hold its own copy, which a plain future would not allow.
    std::shared_future<void> free = diskFree.get_future().share();
    std::atomic<int> writes{0};
    std::atomic<bool> framesWentOn{false};
    ShareButton::setWriteOptions({.beforeReplace = [&, free] {
        ++writes;
        // The wait has a limit so that a failure ends: if the frames waited for the write,
        // set_value() would never be reached, and after two seconds this stores false instead of
        // hanging.
        framesWentOn = free.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    }});
    // Not launch(), which calls finishWrites() and would wait for the held write before the disk
    // is freed.
    qv::SceneManager::loadEmpty("Menu");
    addButton();
    step(3);
    // Wakes while the first write is still held, when the picture is not yet under its final name.
    addButton();
    step(3);
    // Has to come before finishWrites(), which would otherwise sit out the hook's two seconds.
    diskFree.set_value();
    ShareButton::finishWrites();
    EXPECT_TRUE(framesWentOn);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(log().count(ShareButton::path()), 1);
    std::shared_ptr<qv::Texture> written = qv::Texture::loadPng(file().string());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->pixels(), cardPixels());
}

TEST_F(ShareButtonTest, APressSharesTheInvitationTheSubjectAndThePathWhateverTheLinksHold) {
    ShareButton& button = launch();
    // The two links differ, so the recorded call shows which one was passed on.
    button.AndroidURL = "https://example.test/android";
    button.iOSURL = "https://example.test/ios";
    fs::remove(file());  // the press does not look for the file
    button.OnPress();
    ASSERT_EQ(sheet_.calls.size(), 1u);
    const ShareCall& call = sheet_.calls[0];
    EXPECT_EQ(call.text, "Check out Quivvle");
    EXPECT_EQ(call.imagePath, file().string());
    EXPECT_EQ(call.link, "https://example.test/android");
    EXPECT_EQ(call.subject, "#Quivvle");
}

TEST_F(ShareButtonTest, TheBrowserWritesThePictureAsTheDesktopDoesButNotWithoutADataFolder) {
    const struct {
        const char* name;
        bool browser;
        bool dataFolder;
    } cases[] = {{"in a browser", true, true}, {"settings in memory", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before launch(), so that the button already wakes on the overridden platform.
        if (c.browser) qv::Application::setPlatformOverride(qv::RuntimePlatform::WebGLPlayer);
        // A null pointer takes away the folder that the fixture's constructor provided.
        engine().provide<qv::DataFolder>(c.dataFolder ? &folder_ : nullptr);
        // The first case leaves its picture behind, and the second expects none.
        fs::remove(file());
        ShareButton& button = launch();
        // The browser's share sheet takes the picture as a file.
        EXPECT_TRUE(button.gameObject().getComponent<qv::Button>()->interactable);
        EXPECT_EQ(fs::exists(file()), c.dataFolder);
        // An empty folder joined with "/ShareImage.png" would name a file at the root of the disk.
        EXPECT_FALSE(fs::exists("/ShareImage.png"));
        qv::Application::clearPlatformOverride();
    }
}

TEST_F(ShareButtonTest, TheDesktopSheetLogsTheShareAndShowsThePictureUntilClosed) {
    qv::LocalShareService desktop;
    engine().provide<qv::ShareService>(&desktop);
    // The platform's folder comes with a separator at its end; the path shows none twice.
    qv::DataFolder withSeparator(dir_ / "");
    engine().provide<qv::DataFolder>(&withSeparator);
    ASSERT_EQ(withSeparator.path().string().back(), '/');
    launch().OnPress();
    EXPECT_EQ(ShareButton::path(), file().string());
    EXPECT_TRUE(log().contains("[share] text \"Check out Quivvle\" image \"" + file().string() + "\" link \"\" subject \"#Quivvle\""));
    // The button made here has no link set, so the clipboard holds just the text and the path, one
    // to a line.
    EXPECT_EQ(desktop.clipboardText(), "Check out Quivvle\n" + file().string());
    qv::GameObject* screen = qv::ShareSheetScreen::current();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> texts;
    for (qv::Text* t : screen->getComponentsInChildren<qv::Text>()) texts.push_back(t->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), file().string()), texts.end());
    // The picture itself, not the empty frame.
    qv::Image* shown = screen->transform().find("Card")->find("Picture")->gameObject().getComponent<qv::Image>();
    EXPECT_TRUE(shown->sprite);
    qv::Transform* close = screen->transform().find("Card")->find("Close");
    ASSERT_NE(close, nullptr);
    close->gameObject().getComponent<qv::Button>()->click();
    // The sheet is looked for again only after a frame has passed since the click.
    step(1);
    EXPECT_EQ(qv::ShareSheetScreen::current(), nullptr);
}

TEST(ShareButtonContent, TheMenusAndTheGameOverPanelsShareButtonsOpenTheSheetWithTheCard) {
    const TempFolder dir;
    for (const char* scene : {"Main", "Game"}) {
        SCOPED_TRACE(scene);
        // Made before the Runtime and outlives it, so it catches the lines of the scene's loading
        // too, and each scene starts with an empty log.
        qv::Log::Capture log;
        {
            // Each scene has a data folder of its own; in a shared one the second scene would find
            // the first one's card already written.
            Runtime runtime(HeadlessGame::options(1, (dir / scene).string()));
            ASSERT_TRUE(runtime.startScene(scene));
            ShareButton::finishWrites();
            // The true includes inactive objects, without which the button on the hidden game-over
            // panel would not be found.
            ShareButton* button = qv::findObjectOfType<ShareButton>(true);
            ASSERT_NE(button, nullptr);
            const std::string path = (dir / scene / "ShareImage.png").string();
            // The card's write starts while the scene loads, not in its first frame; the
            // game-over panel's button wakes, and writes it, once the panel shows.
            EXPECT_EQ(fs::exists(path), button->gameObject().activeInHierarchy());
            runtime.run(2);
            if (button->gameObject().activeInHierarchy()) {
                EXPECT_EQ(readFile(path), readFile(fs::path(QUIVVLE_CONTENT_DIR) / "resources/share/ShareCard.png"));
                std::shared_ptr<qv::Texture> card = qv::Texture::loadPng(path);
                ASSERT_NE(card, nullptr);
                EXPECT_EQ(card->width(), 1024);
            }
            // The press goes through the button's binding in the scene (the game-over panel's
            // button waits on a hidden panel, so its binding is called as a click would).
            qv::invokeAll(button->gameObject().getComponent<qv::Button>()->clickBindings);
            EXPECT_NE(qv::ShareSheetScreen::current(), nullptr);
            // Matches only as far as the path, so the link set in the scene does not matter.
            EXPECT_TRUE(log.contains("[share] text \"Check out Quivvle\" image \"" + path + "\""));
        }
    }
}

}  // namespace
