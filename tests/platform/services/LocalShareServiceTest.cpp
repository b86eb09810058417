/*
 * Drives the desktop share sheet through its real buttons and objects. Calling share() opens the
 * sheet, and the tests then find its parts by name under "Card". One test presses Copy and
 * compares the notice and the clipboard, with and without SDL's video subsystem. The other shares
 * several files and looks at whether the picture frame got a sprite. A frame is stepped after each
 * case before the next sheet opens.
 */
#include "platform/services/LocalShareService.h"
#include "platform/services/ShareSheetScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Text.h"
#include "platform/storage/PngEncoding.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class LocalShareServiceTest : public EngineFixture {
protected:
    /// Presses the open sheet's Copy button; returns the notice's text ("" without one).
    std::string copyFromTheSheet() {
        qv::GameObject* sheet = qv::ShareSheetScreen::current();
        EXPECT_NE(sheet, nullptr);
        // A gtest ASSERT cannot be used in a function that returns a value, so the failure is
        // noted above and the null pointer is stopped here.
        if (!sheet) return "";
        sheet->transform().find("Card")->find("Copy")->gameObject().getComponent<qv::Button>()->click();
        qv::GameObject* notice = qv::Notice::current();
        if (!notice) return "";
        // Takes the first text that is not empty, so a notice may hold empty Text components
        // before its message.
        for (qv::Text* t : notice->getComponentsInChildren<qv::Text>())
            if (!t->text.empty()) return t->text;
        return "";
    }
};

TEST_F(LocalShareServiceTest, CopySaysWhetherTheTextAndThePathReachedTheClipboard) {
    qv::LocalShareService desktop;
    const struct {
        const char* name;
        bool clipboard;  // SDL's video subsystem holds the clipboard
        const char* notice;
    } cases[] = {{"with a clipboard", true, "Copied"}, {"without one", false, "Could not copy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.clipboard) {
            // SDL's clipboard calls need the video subsystem, so starting it or leaving it out is
            // what separates the two cases.
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        desktop.share("Check out Quivvle", "/data/ShareImage.png", "", "#Quivvle");
        EXPECT_EQ(copyFromTheSheet(), c.notice);
        if (c.clipboard) {
            char* copied = SDL_GetClipboardText();
            // The text and the path are joined by a line break. The last argument, "#Quivvle", is
            // not part of what is copied.
            EXPECT_STREQ(copied, "Check out Quivvle\n/data/ShareImage.png");
            // SDL hands the caller its own copy of the text, which must go back through SDL_free.
            SDL_free(copied);
            // Balances the start above, so that the second case really runs without a clipboard.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        step(1);
    }
}

TEST_F(LocalShareServiceTest, TheSheetShowsOnlyAWholePictureOfTheDataFolderAndElseAnEmptyFrame) {
    TempFolder dir;
    // Four bytes for each of 5 x 5 pixels, 100 in all. Alpha is 128 as well.
    std::vector<std::uint8_t> grey(4 * 5 * 5, 128);
    const std::string whole = qv::encodePng(5, 5, grey.data()).value();
    writeFile(dir / "whole.png", whole);
    writeFile(dir / "cut.png", whole.substr(0, whole.size() / 2));
    // The link leads to the good picture, so it can only be turned down for being a link, not for
    // its bytes.
    std::filesystem::create_symlink(dir / "whole.png", dir / "link.png");
    const struct {
        const char* file;
        bool picture;
    } cases[] = {{"whole.png", true}, {"cut.png", false}, {"link.png", false}, {"missing.png", false}};
    qv::LocalShareService desktop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        desktop.share("Check out Quivvle", (dir / c.file).string(), "", "#Quivvle");
        qv::Image* frame = qv::ShareSheetScreen::current()->transform().find("Card")->find("Picture")->gameObject().getComponent<qv::Image>();
        EXPECT_EQ(static_cast<bool>(frame->sprite), c.picture);
        // Never a blank white card: the empty frame is tinted.
        if (!c.picture) {
            EXPECT_NE(frame->color, qv::Color::white());
        }
        step(1);
    }
}

}  // namespace
