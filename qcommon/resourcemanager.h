// Named block allocators for fixed-size records: records are carved out of
// large blocks and recycled through a free list; memory goes back to the
// system only when the allocator is destroyed.
#pragma once

struct ResMngr_Block_s {
    char            *start;  // the block's first node
    int              size;   // bytes of nodes
    ResMngr_Block_s *next;
};

struct ResourceManager_s {
    int              resource_size;
    int              resources_per_block;
    int              node_size;  // a link word, then the record (rounded up)
    ResMngr_Block_s *blocks;     // newest first
    char           **free_list;  // each free node's link word points to the next
    const char      *name;
};

void ResMngr_Con(ResourceManager_s *resource, int resource_size, int resources_per_block, const char *name);
void ResMngr_Des(ResourceManager_s *resource);
// The record's contents are not cleared; the size arguments are not used.
void *ResMngr_AllocateResource(ResourceManager_s *resource, int size);
void  ResMngr_DeallocateResource(ResourceManager_s *resource, void *toDeallocate, int size);
void  ResMngr_Init(ResourceManager_s *resource);
void  ResMngr_Assert(const ResourceManager_s *resource);
void  ResMngr_Dump();
void  ResMngr_DumpBlock(const ResMngr_Block_s *block);
