#include "tree.h"

#include "datafiles.h"
#include "gunzip.h"
#include "memcheck.h"

#include <algorithm>
#include <stdlib.h>
#include <string.h>

enum {
    RECORD_SIZE = 24,
    CHUNK_SIZE = 256 * 1024, /* bytes inflated per read */
    FIRST_CAPACITY = 1024,   /* nodes allocated by the first growth */
};

/* The answer for the root of a tree that holds nothing yet. */
static const tree_node empty_root = {0, {0, 0, 0, 0}, 0, -1, -1, -1, -1, 1};

/* Inflated bytes of a data source, taken in whole records. */
struct chunk_reader {
    data_source read;
    void *source;
    unsigned char *buffer; /* CHUNK_SIZE bytes */
    int32_t pos;           /* next unread byte in buffer */
    int32_t end;           /* bytes held in buffer */
    int32_t done;          /* 1 once the stream ended or failed */
};

/* The next `n` bytes (n at most CHUNK_SIZE) of the stream, or null when the
   stream holds fewer. A failed read counts as the end of the stream. */
static const unsigned char *chunk_take(chunk_reader *r, int32_t n) {
    if (r->end - r->pos < n && !r->done) {
        int32_t kept = r->end - r->pos;
        memmove(r->buffer, r->buffer + r->pos, (size_t)kept);
        r->pos = 0;
        r->end = kept;
        while (r->end < CHUNK_SIZE) {
            int got = r->read(r->source, r->buffer + r->end, (unsigned)(CHUNK_SIZE - r->end));
            if (got <= 0) {
                r->done = 1;
                break;
            }
            r->end += got;
        }
    }
    if (r->end - r->pos < n) {
        return NULL;
    }
    const unsigned char *p = r->buffer + r->pos;
    r->pos += n;
    return p;
}

void tree_init(node_tree *tree) {
    memset(tree, 0, sizeof *tree);
}

void tree_empty(node_tree *tree) {
    free(tree->nodes);
    free(tree->index);
    tree_init(tree);
}

/* The next capacity of an array that doubles, starting at `first`. */
static int32_t grown(int32_t capacity, int32_t first) {
    int64_t next = capacity ? (int64_t)capacity * 2 : first;
    return next > INT32_MAX ? INT32_MAX : (int32_t)next;
}

/* realloc for `count` elements of `size` bytes; null when that many bytes
   cannot be addressed (treated as exhaustion). */
static void *grow_array(void *array, int32_t count, size_t size) {
    if ((uint64_t)count > SIZE_MAX / size) {
        return NULL;
    }
    return realloc(array, (size_t)count * size);
}

/* Appends a zeroed, unlinked node and returns its position. */
static int32_t append_node(node_tree *tree) {
    if (tree->count == tree->capacity) {
        int32_t capacity = grown(tree->capacity, FIRST_CAPACITY);
        tree_node *st = (tree_node *)grow_array(tree->nodes, capacity, sizeof *st);
        KV_CHECK_ALLOC(st, "tree");
        tree->nodes = st;
        tree->capacity = capacity;
    }
    tree_node *node = &tree->nodes[tree->count];
    memset(node, 0, sizeof *node);
    node->parent = node->next = node->first_child = node->last_child = -1;
    return tree->count++;
}

/* Fills a node from its record; returns the children the record claims. */
static int32_t decode_record(tree_node *node, const unsigned char *record) {
    node->id = le32(record);
    for (int i = 0; i < 4; i++) {
        node->values[i] = le32(record + 4 + 4 * i);
    }
    return le32(record + 20);
}

/* A node whose children are still being read. */
struct open_node {
    int32_t node;
    int32_t remaining; /* child records still to come */
};

/* Reads the node records after the magic: the root, then every child under
   the deepest node that still awaits children. Iterative, so a deep chain
   costs heap, not stack; every allocation is bounded by the records read. */
static void read_nodes(node_tree *tree, chunk_reader *r) {
    int32_t root = append_node(tree);
    const unsigned char *record = chunk_take(r, RECORD_SIZE);
    if (!record) {
        return;
    }
    int32_t claimed = decode_record(&tree->nodes[root], record);
    tree->max_id = std::max(tree->max_id, tree->nodes[root].id);

    open_node *stack = NULL;
    int32_t depth = 0, stack_capacity = 0;
    open_node top = {root, claimed};
    while (top.remaining > 0 && tree->count < INT32_MAX) {
        record = chunk_take(r, RECORD_SIZE);
        if (!record) {
            break;
        }
        int32_t child = append_node(tree);
        claimed = decode_record(&tree->nodes[child], record);
        tree->nodes[child].parent = top.node;
        tree->max_id = std::max(tree->max_id, tree->nodes[child].id);
        top.remaining--;
        if (claimed > 0) {
            if (depth == stack_capacity) {
                stack_capacity = grown(stack_capacity, 64);
                stack = (open_node *)grow_array(stack, stack_capacity, sizeof *stack);
                KV_CHECK_ALLOC(stack, "tree");
            }
            stack[depth++] = top;
            top = {child, claimed};
        }
        while (top.remaining == 0 && depth > 0) {
            top = stack[--depth];
        }
    }
    free(stack);
}

/* Builds the id index: one slot per id, the first node in file order winning
   when a damaged file repeats an id. Marks the nodes it keeps as listed. */
static void build_index(node_tree *tree) {
    tree->index = (tree_slot *)malloc((size_t)tree->count * sizeof *tree->index);
    KV_CHECK_ALLOC(tree->index, "tree");
    int32_t n = 0;
    for (int32_t i = 0; i < tree->count; i++) {
        if (tree->nodes[i].id > 0) {
            tree->index[n++] = {tree->nodes[i].id, i};
        }
    }
    std::sort(tree->index, tree->index + n, [](const tree_slot &a, const tree_slot &b) {
        return a.id != b.id ? a.id < b.id : a.node < b.node;
    });
    int32_t kept = 0;
    for (int32_t i = 0; i < n; i++) {
        if (kept == 0 || tree->index[kept - 1].id != tree->index[i].id) {
            tree->index[kept++] = tree->index[i];
        }
    }
    tree->index_count = kept;
    for (int32_t i = 0; i < kept; i++) {
        tree->nodes[tree->index[i].node].listed = 1;
    }
    tree->nodes[0].listed = 1;
}

/* Links every listed node after the last listed child of its parent, in file
   order, which is the children's order in the tree. */
static void link_children(node_tree *tree) {
    for (int32_t i = 1; i < tree->count; i++) {
        tree_node *node = &tree->nodes[i];
        if (!node->listed) {
            continue;
        }
        tree_node *parent = &tree->nodes[node->parent];
        if (parent->last_child >= 0) {
            tree->nodes[parent->last_child].next = i;
        } else {
            parent->first_child = i;
        }
        parent->last_child = i;
        parent->children++;
    }
}

int32_t tree_read_source(node_tree *tree, data_source read, void *source, const char *magic) {
    chunk_reader r = {read, source, (unsigned char *)malloc(CHUNK_SIZE), 0, 0, 0};
    KV_CHECK_ALLOC(r.buffer, "tree");
    const unsigned char *head = chunk_take(&r, 4);
    if (!head || memcmp(head, magic, 4) != 0) {
        free(r.buffer);
        return -1;
    }
    tree_empty(tree);
    read_nodes(tree, &r);
    free(r.buffer);
    build_index(tree);
    link_children(tree);
    return 0;
}

int32_t tree_read(node_tree *tree, gzFile in, const char *magic) {
    return tree_read_source(tree, data_gzread, in, magic);
}

/* The tree inflated while it is read, into a tree of its own so that `tree`
   stays as it is when the file turns out not to be intact. Returns what
   tree_read_file returns, or 1 when the gzip reader must read the file. */
static int32_t read_inflating(node_tree *tree, const char *path, const char *magic) {
    gunzip_stream *in = gunzip_open(path);
    if (!in) {
        return 1;
    }
    node_tree fresh;
    tree_init(&fresh);
    int32_t r = tree_read_source(&fresh, gunzip_read, in, magic);
    if (gunzip_close(in) < 0) {
        tree_empty(&fresh);
        return 1;
    }
    if (r == 0) {
        tree_empty(tree);
        *tree = fresh;
    }
    return r;
}

int32_t tree_read_file(node_tree *tree, const char *path, const char *magic) {
    int32_t r = read_inflating(tree, path, magic);
    if (r != 1) {
        return r;
    }
    gzFile in = data_gzopen(path);
    if (!in) {
        return -1;
    }
    r = tree_read(tree, in, magic);
    gzclose(in);
    return r;
}

const tree_node *tree_node_by_id(const node_tree *tree, int32_t id) {
    if (id == 0) {
        return tree->nodes ? &tree->nodes[0] : &empty_root;
    }
    if (id < 0 || id > tree->max_id) {
        return NULL;
    }
    const tree_slot *begin = tree->index, *end = begin + tree->index_count;
    const tree_slot *slot = std::lower_bound(
        begin, end, id, [](const tree_slot &s, int32_t want) { return s.id < want; });
    return slot != end && slot->id == id ? &tree->nodes[slot->node] : NULL;
}

/* Id of the node at `pos`; 0 for none. */
static int32_t id_at(const node_tree *tree, int32_t pos) {
    return pos >= 0 ? tree->nodes[pos].id : 0;
}

int32_t tree_first_child(const node_tree *tree, int32_t id) {
    const tree_node *node = tree_node_by_id(tree, id);
    return node ? id_at(tree, node->first_child) : 0;
}

int32_t tree_next(const node_tree *tree, int32_t id) {
    const tree_node *node = tree_node_by_id(tree, id);
    return node ? id_at(tree, node->next) : 0;
}

int32_t tree_values(const node_tree *tree, int32_t id, int32_t *out4) {
    const tree_node *node = tree_node_by_id(tree, id);
    if (!node) {
        return -1;
    }
    memcpy(out4, node->values, sizeof node->values);
    return 0;
}

int32_t tree_child_count(const node_tree *tree, int32_t id) {
    const tree_node *node = tree_node_by_id(tree, id);
    return node ? node->children : 0;
}

int32_t tree_parent(const node_tree *tree, int32_t id) {
    const tree_node *node = tree_node_by_id(tree, id);
    if (!node || node->parent <= 0) {
        return 0;
    }
    return tree->nodes[node->parent].id;
}
