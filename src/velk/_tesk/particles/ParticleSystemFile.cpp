/*
 * Turns a particle file into a definition in stages: open the stream, parse the XML, fill a
 * description, resolve its images, build the result. A stage that fails a check here writes its
 * message to error and returns null at once. On success error keeps whatever the caller left in
 * it.
 */
#include "velk/_tesk/particles/ParticleSystemFile.h"

#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/particles/EmitterShape.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/_tesk/vfs/VfsMp.h"

namespace Tesk {

std::unique_ptr<particle_system_definition> LoadParticleSystemDefinition(const std::string& file,
    const std::string& imageId, const VFS::ResLoadContext& context, std::string& error)
{
    VFS::MP* files = VFS::MP::Instance();
    const VFS::IStreamPtr stream = files ? files->Open(file.c_str()) : nullptr;
    if (!stream) {
        error = "Particle System file not found: " + file;
        return nullptr;
    }
    VFS::LoaderXml loader(stream, file);
    if (loader.HasError()) {
        error = "Particle System file xml parsing error: " + file;
        return nullptr;
    }
    ParticleSystemDesc desc;
    if (!ReadParticleSystemFile(loader, desc)) {
        error = "Particle System load failed : " + file;
        return nullptr;
    }
    // The replacement has to precede ResolveImages, which would otherwise work with the file's own
    // id.
    if (!imageId.empty()) {
        desc.ImageId = imageId;
    }
    desc.ResolveImages(context);
    // Only emitter_shape_creation_exception becomes an error text; other exceptions pass through
    // to the caller.
    try {
        return std::make_unique<particle_system_definition>(desc);
    } catch (const emitter_shape_creation_exception& failure) {
        error = std::string("Can't create particle system definition: ") + failure.what();
        return nullptr;
    }
}

} // namespace Tesk
