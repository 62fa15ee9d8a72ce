/*
 * Owns a framebuffer with one colour and one depth renderbuffer, made together by Resize and
 * deleted together by Release. Zero ids and sizes mean that nothing is held, and Bind then selects
 * the window's framebuffer.
 */
#include "backends/render/RenderTarget.h"

#include "backends/render/GlRenderer.h"

namespace glacier {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool RenderTarget::Resize(int width, int height) {
    // A fresh target is 0 x 0, so Resize(0, 0) matches the stored size; the fbo_ test sends it on
    // to return false.
    if (width == width_ && height == height_ && fbo_) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The window's framebuffer is left bound, not the earlier one, so Bind has to follow before
    // drawing here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Release();
        return false;
    }
    // Stored only once complete, so a failed size is tried afresh next time.
    width_ = width;
    height_ = height;
    return true;
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void RenderTarget::BindRead() const { glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_); }

void RenderTarget::BindDefault() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<uint8_t> RenderTarget::Read() const {
    Bind();
    return GlRenderer::ReadPixels({0, 0, width_, height_});
}

}  // namespace glacier
