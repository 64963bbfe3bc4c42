// Block allocators for fixed-size records.
#include "resourcemanager.h"
#include "common.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Records start right behind their link word and keep pointer alignment.
constexpr int    LINK_SIZE = sizeof(char *);
constexpr int    RECORD_ALIGN = 8;
// Rounded up to a multiple of 16 so that the first node keeps malloc's alignment: a 24-byte entry
// would take 32.
constexpr size_t BLOCK_HEADER = (sizeof(ResMngr_Block_s) + 15) & ~size_t(15);

// Adds one block and threads its nodes into a new free list. The old list is overwritten, not
// joined, so call this only when no free node is left.
void CreateBlock(ResourceManager_s *resource)
{
    size_t bytes = static_cast<size_t>(resource->node_size) * resource->resources_per_block;
    // one system allocation holds the block's list entry and its nodes
    char *mem = static_cast<char *>(malloc(BLOCK_HEADER + bytes));
    if (!mem)
        Com_Error(ERR_FATAL, "ResMngr_CreateBlock: no memory for a block of %s", resource->name);

    auto *block = reinterpret_cast<ResMngr_Block_s *>(mem);
    block->start = mem + BLOCK_HEADER;
    block->size = static_cast<int>(bytes);
    block->next = resource->blocks;
    resource->blocks = block;

    char *node = block->start;
    for (int i = 0; i < resource->resources_per_block; i++, node += resource->node_size) {
        char *next = i + 1 < resource->resources_per_block ? node + resource->node_size : nullptr;
        // While a node is free its first word points to the next one; the block's last node holds
        // null, which ends the list.
        memcpy(node, &next, LINK_SIZE);
    }
    resource->free_list = reinterpret_cast<char **>(block->start);
}

}  // namespace

void ResMngr_Con(ResourceManager_s *resource, int resource_size, int resources_per_block, const char *name)
{
    if (!name)
        name = "<unnamed>";
    if (resource_size <= 0 || resources_per_block <= 0)
        Com_Error(ERR_FATAL, "ResMngr_Con: bad record size %i or count %i for %s", resource_size, resources_per_block,
                  name);
    resource->resource_size = resource_size;
    resource->resources_per_block = resources_per_block;
    // With 8-byte pointers a 20-byte record is padded to 24 and its node takes 32, so each link
    // word and record stays aligned.
    resource->node_size = LINK_SIZE + ((resource_size + RECORD_ALIGN - 1) & ~(RECORD_ALIGN - 1));
    resource->blocks = nullptr;
    resource->free_list = nullptr;
    resource->name = name;
    CreateBlock(resource);
}

void ResMngr_Des(ResourceManager_s *resource)
{
    // The list entry lives inside the memory being freed, so next is read first. Records still
    // handed out die with their block.
    for (ResMngr_Block_s *block = resource->blocks; block;) {
        ResMngr_Block_s *next = block->next;
        free(block);
        block = next;
    }
    memset(resource, 0, sizeof(*resource));
}

void *ResMngr_AllocateResource(ResourceManager_s *resource, int size)
{
    // An allocation that takes the last node refills the list at once, so a constructed manager
    // has a free node between calls and a null list means it was not constructed.
    if (!resource->free_list || resource->node_size <= 0)
        Com_Error(ERR_FATAL, "ResMngr_AllocateResource: %s is not constructed",
                  resource->name ? resource->name : "<unnamed>");
    char **node = resource->free_list;
    resource->free_list = reinterpret_cast<char **>(*node);
    *node = nullptr;
    // With 8 records per block, the eighth allocation already creates the second block.
    if (!resource->free_list)
        CreateBlock(resource);
    // Steps over the link word to the record, which is not cleared.
    return node + 1;
}

void ResMngr_DeallocateResource(ResourceManager_s *resource, void *toDeallocate, int size)
{
    if (!toDeallocate)
        return;
    // Steps back to the link word, so the pointer must be exactly the one this manager handed out.
    // The node goes to the front of the list and is the next to be reused; its block stays
    // allocated until ResMngr_Des.
    char **node = static_cast<char **>(toDeallocate) - 1;
    *node = reinterpret_cast<char *>(resource->free_list);
    resource->free_list = node;
}

void ResMngr_Init(ResourceManager_s *resource) { memset(resource, 0, sizeof(*resource)); }

void ResMngr_Assert(const ResourceManager_s *resource)
{
    for (const ResMngr_Block_s *block = resource->blocks; block; block = block->next) {
    }
}

void ResMngr_Dump() {}

void ResMngr_DumpBlock(const ResMngr_Block_s *block)
{
    if (!block) {
        Com_Printf(" Block 0x0, bogus\n");
        return;
    }
    Com_Printf(" Block 0x%lx, at 0x%lx size %d, followed by 0x%lx\n", static_cast<unsigned long>(uintptr_t(block)),
               static_cast<unsigned long>(uintptr_t(block->start)), block->size,
               static_cast<unsigned long>(uintptr_t(block->next)));
}
