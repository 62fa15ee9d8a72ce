/*
 * Keeps one entry per render texture, matched by serial, and moves its pixels back to the game
 * without stalling. Target supplies the framebuffer to draw into, StartRead copies it into a pixel
 * buffer behind a fence, and a later Collect maps that buffer and delivers the rows. A set fence
 * means a read is in flight; both StartRead and Collect go by it.
 */
#include "backends/render/RenderTextures.h"

#include <algorithm>

#include "platform/Render.h"

namespace glacier {

GlRenderTextures::~GlRenderTextures() {
    for (auto& e : entries_) Free(*e);
}

void GlRenderTextures::Free(Entry& e) {
    if (e.fence) glDeleteSync(e.fence);
    if (e.pbo) glDeleteBuffers(1, &e.pbo);
    e.fence = nullptr;
    e.pbo = 0;
}

GlRenderTextures::Entry* GlRenderTextures::Find(uint64_t serial) const {
    for (const auto& e : entries_)
        if (e->serial == serial) return e.get();
    return nullptr;
}

void GlRenderTextures::Collect() {
    const auto& live = RenderTexture::All();
    // Free drops the fence and pixel buffer; the framebuffer goes with the entry, through
    // RenderTarget's destructor.
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
        const bool gone = std::none_of(live.begin(), live.end(), [&](const RenderTexture* t) { return t->serial() == e->serial; });
        if (gone) Free(*e);
        return gone;
    });
    for (RenderTexture* t : live) {
        Entry* e = Find(t->serial());
        if (!e || !e->fence) continue;
        const GLenum state = glClientWaitSync(e->fence, 0, 0);  // a look, never a wait
        // The fence stays set, so the next Collect looks again.
        if (state == GL_TIMEOUT_EXPIRED) continue;
        glDeleteSync(e->fence);
        e->fence = nullptr;
        if (state == GL_WAIT_FAILED) {
            t->ReadFailed();
            continue;
        }
        const auto size = static_cast<GLsizeiptr>(e->target.width()) * e->target.height() * 4;
        glBindBuffer(GL_PIXEL_PACK_BUFFER, e->pbo);
        const void* rows = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, size, GL_MAP_READ_BIT);
        // Rows are delivered only if the texture still has its target's size; otherwise, or when
        // mapping fails, the read is reported as failed.
        if (rows && e->target.width() == t->width() && e->target.height() == t->height())
            t->DeliverPixels(static_cast<const uint8_t*>(rows), true);
        else
            t->ReadFailed();
        // The rows pointer ends with this unmap, so delivery has to come first.
        if (rows) glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
}

const RenderTarget* GlRenderTextures::Target(const RenderTexture& texture) {
    Entry* e = Find(texture.serial());
    if (!e) {
        // Entries are held by pointer so that the returned target's address survives growth of the
        // vector.
        entries_.push_back(std::make_unique<Entry>());
        e = entries_.back().get();
        e->serial = texture.serial();
    }
    if (!e->target.Resize(texture.width(), texture.height())) return nullptr;
    e->drawn = true;
    return &e->target;
}

const RenderTarget* GlRenderTextures::Drawn(const RenderTexture& texture) const {
    const Entry* e = Find(texture.serial());
    return e && e->drawn ? &e->target : nullptr;
}

void GlRenderTextures::StartRead(RenderTexture& texture) {
    Entry* e = Find(texture.serial());
    // One read at a time per texture: a second request before Collect clears the fence fails at
    // once and is not queued.
    if (!e || !e->drawn || e->fence) {
        texture.ReadFailed();
        return;
    }
    const int w = e->target.width(), h = e->target.height();
    if (!e->pbo) glGenBuffers(1, &e->pbo);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, e->pbo);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(w) * h * 4, nullptr, GL_STREAM_READ);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    e->target.BindRead();
    // Rows are packed without padding, which matches the w * h * 4 bytes reserved: 100 x 50 takes
    // 20000.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);  // into the buffer, not to memory
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    e->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the fence can pass without anyone waiting on it
}

}  // namespace glacier
