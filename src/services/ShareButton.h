#pragma once

#include "platform/render/PictureFile.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/storage/AtomicWrite.h"

#include <future>
#include <string>

/// Behind the share button: when it wakes (as its scene loads) it makes sure the shared picture exists in
/// the data folder (the picture's own file, written once on a worker thread and never rewritten
/// while it is a whole PNG file), and a press hands the picture and the game's invitation to the share sheet on the
/// same object.
class ShareButton : public qv::Component {
    QV_COMPONENT(ShareButton)
public:
    static constexpr const char* kFileName = "ShareImage.png";
    static constexpr const char* kShareText = "Check out Quivvle";
    static constexpr const char* kSubject = "#Quivvle";

    std::string AndroidURL;
    std::string iOSURL = "https://apps.apple.com/app/quivvle";
    /// The picture to share, a PNG file handed on as it is.
    qv::AssetRef<qv::PictureFile> tex;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;
    /// Bound to the button in the scenes.
    void OnPress();

    /// The shared file: kFileName in the data folder.
    static std::string path();
    /// Test use: how the picture is written (to watch or interrupt the write).
    static void setWriteOptions(qv::AtomicWriteOptions options);
    /// Test use: waits until every picture being written is on disk (or has failed).
    static void finishWrites();

private:
    std::shared_future<void> write_;
};
