#pragma once

/// A component on the jelly's object that follows the body's size (the slingshot's pull line
/// widens with it). ChangeSize and ChangeSize_Delta call the first one they find.
class JellyResizeListener {
public:
    virtual ~JellyResizeListener() = default;
    virtual void Resize(float size) = 0;
};
