#include "poolsplit.h"

#include "STRFstringpool.h"
#include "datafiles.h"

#include <string>
#include <vector>

namespace {

/* An entry header as the file has it: the walk needs no more. */
struct raw_header {
    int32_t id;
    uint8_t first;
    uint8_t count;
    uint32_t size;
};

inline raw_header header_at(const uint8_t *p) {
    int32_t id = le32(p);
    uint32_t size = id != 0 ? 10 : 6;
    return raw_header{id, p[size - 2], p[size - 1], size};
}

enum : uint32_t {
    HEADER_MOST = 10,        /* bytes of the longest header */
    WAIT_AHEAD = 256u << 10, /* bytes waited for beyond those needed */
};

inline uint32_t header_size(const uint8_t *p) {
    return le32(p) != 0 ? 10 : 6;
}

/* What the headers read up to some place hold, to size a piece's arrays. */
struct split_counts {
    uint64_t slots;      /* that one pass gives them */
    uint64_t sparse;     /* words of the bitmaps of their blocks with fillers */
    uint64_t strings;    /* headers with an id */
    uint64_t text_bytes; /* of their strings, with the zeros */
};

inline bool damaged(const raw_header &h) {
    return h.first + h.count > 256;
}

/* An entry with no id and no children: it gets no slot. */
inline bool filler(const raw_header &h) {
    return h.id <= 0 && h.count == 0;
}

/* An entry whose children are being walked. */
struct split_frame {
    size_t next_header; /* of the next child to look at */
    uint32_t index;     /* that child's */
    uint32_t count;
    uint8_t first;
    uint32_t depth;            /* length of the entry's string */
    size_t start;              /* where the block that leads to this entry begins */
    uint32_t child;            /* the child whose block is being walked */
    size_t child_at;           /* its header */
    size_t child_from;         /* its block */
    split_counts child_counts; /* up to child_from */
    bool in_run;               /* children since run_from are not in a piece yet */
    uint32_t run_from;
    size_t run_at;           /* header of child run_from */
    size_t run_start;        /* its block */
    split_counts run_counts; /* up to run_start */
    bool cut;                /* the entry's block is larger than sizes.most */
};

class splitter {
public:
    splitter(const split_input &in, const split_sizes &sizes, std::deque<pool_piece> *pieces,
             void (*found)(void *, pool_piece *, size_t), void *context)
        : in_(in), sizes_(sizes), pieces_(pieces), found_(found), context_(context),
          prefix_(POOL_MAX_STRING, '\0') {}

    bool run();

private:
    bool need(size_t n);
    bool need_header();
    bool next_header(raw_header *h, uint32_t length);
    bool descend(raw_header h, uint32_t depth);
    bool push_frame(const raw_header &h, uint32_t depth, size_t start);
    bool pop_frame();
    void child_done(size_t start, bool cut);
    void close_run(split_frame *f, uint32_t to, size_t end, const split_counts &counts);
    void emit(const split_frame &f, uint32_t to, size_t end, const split_counts &counts);

    split_input in_;
    split_sizes sizes_;
    std::deque<pool_piece> *pieces_;
    void (*found_)(void *, pool_piece *, size_t);
    void *context_;
    std::string prefix_;
    /* The entries being walked, frames_[0 .. top_ - 1]; frames above stay
       for reuse, as a fresh one per entry cost a tenth of the walk. */
    std::vector<split_frame> frames_;
    size_t top_ = 0;
    size_t pos_ = 4; /* after the magic */
    size_t avail_ = 0;
    bool ended_ = false;
    split_counts counts_{}; /* up to pos_ */
};

/* True when the bytes up to n can be read. */
inline bool splitter::need(size_t n) {
    if (n <= avail_) {
        return true;
    }
    if (!ended_) { /* waiting for a little more wakes this thread less often */
        size_t want = n + WAIT_AHEAD;
        avail_ = in_.wait(in_.source, want);
        ended_ = avail_ < want;
    }
    return n <= avail_;
}

/* True when the whole header here can be read. */
bool splitter::need_header() {
    return need(pos_ + 4) && need(pos_ + header_size(in_.data + pos_));
}

/* Reads the header here, of an entry whose string has `length` bytes, and
   steps over it; false when the bytes end in it or it is damaged. */
inline bool splitter::next_header(raw_header *h, uint32_t length) {
    if (pos_ + HEADER_MOST > avail_ && !need_header()) {
        return false;
    }
    *h = header_at(in_.data + pos_);
    pos_ += h->size;
    if (h->id > 0) {
        counts_.strings++;
        counts_.text_bytes += length + 1;
    }
    return !damaged(*h);
}

bool splitter::run() {
    raw_header root;
    if (!next_header(&root, 0)) {
        return false;
    }
    if (root.count != 0 && !descend(root, 0)) {
        return false;
    }
    while (top_ > 0) {
        split_frame &f = frames_[top_ - 1];
        if (f.index == f.count) {
            if (!pop_frame()) {
                return false;
            }
            continue;
        }
        raw_header h = header_at(in_.data + f.next_header);
        f.child_at = f.next_header;
        f.next_header += h.size;
        f.child = f.index++;
        if (h.count == 0) {
            continue;
        }
        prefix_[f.depth] = static_cast<char>(f.first + f.child);
        f.child_from = pos_;
        f.child_counts = counts_;
        if (!descend(h, f.depth + 1)) { /* may move the stack */
            return false;
        }
    }
    return true;
}

/* Walks into the block of the entry with header `h` (string length `depth`),
   which begins here: along a chain of one-child entries without ids, to its
   end or to an entry whose children are walked in turn. */
bool splitter::descend(raw_header h, uint32_t depth) {
    size_t start = pos_;
    uint32_t links = 0;
    while (h.id <= 0 && h.count == 1) {
        if (depth >= POOL_MAX_STRING) {
            return false;
        }
        prefix_[depth++] = static_cast<char>(h.first);
        if (!next_header(&h, depth)) {
            return false;
        }
        links++;
    }
    /* A chain that ends at a string with no children is one slot, its
       entry's; any other gets a slot per link but a filler at its end. */
    if (h.id <= 0 || h.count != 0) {
        counts_.slots += links - (links > 0 && filler(h) ? 1 : 0);
    }
    if (h.count == 0) {
        child_done(start, false);
        return true;
    }
    return push_frame(h, depth, start);
}

/* Steps over the child headers of the entry with header `h`. */
bool splitter::push_frame(const raw_header &h, uint32_t depth, size_t start) {
    if (depth >= POOL_MAX_STRING) {
        return false;
    }
    size_t headers = pos_;
    uint32_t slots = 0;
    for (uint32_t i = 0; i < h.count; i++) {
        raw_header child;
        if (!next_header(&child, depth + 1)) {
            return false;
        }
        slots += filler(child) ? 0 : 1;
    }
    counts_.slots += slots;
    if (slots != 0 && slots != h.count) {
        counts_.sparse += (h.count + 31u) / 32u;
    }
    if (top_ == frames_.size()) {
        frames_.emplace_back();
    }
    split_frame &f = frames_[top_++];
    f.next_header = headers;
    f.index = 0;
    f.count = h.count;
    f.first = h.first;
    f.depth = depth;
    f.start = start;
    f.in_run = false;
    f.cut = false;
    return true;
}

/* The entry on top has no children left: its block ends here. */
bool splitter::pop_frame() {
    split_frame &f = frames_[top_ - 1];
    f.cut = f.cut || pos_ - f.start > sizes_.most;
    if (f.cut) {
        close_run(&f, f.count, pos_, counts_);
    }
    size_t start = f.start;
    bool cut = f.cut;
    top_--;
    if (top_ > 0) {
        child_done(start, cut);
    }
    return true;
}

/* The block of the top entry's current child, which began at `start`, ends
   here; `cut` when pieces were found inside it. */
void splitter::child_done(size_t start, bool cut) {
    if (top_ == 0) {
        return; /* the root's own chain */
    }
    split_frame *f = &frames_[top_ - 1];
    if (cut) {
        close_run(f, f->child, f->child_from, f->child_counts);
        f->cut = true;
        return;
    }
    if (!f->in_run) {
        f->in_run = true;
        f->run_from = f->child;
        f->run_at = f->child_at;
        f->run_start = start;
        f->run_counts = f->child_counts;
    }
    f->cut = f->cut || pos_ - f->start > sizes_.most;
    if (f->cut && pos_ - f->run_start >= sizes_.piece) {
        emit(*f, f->child + 1, pos_, counts_);
        f->in_run = false;
    }
}

/* Ends the run of `f` before child `to`, whose block begins at `end`: a
   short run is left to the pass that takes the pieces in. */
void splitter::close_run(split_frame *f, uint32_t to, size_t end, const split_counts &counts) {
    if (f->in_run && end - f->run_start >= sizes_.piece / 8) {
        emit(*f, to, end, counts);
    }
    f->in_run = false;
}

void splitter::emit(const split_frame &f, uint32_t to, size_t end, const split_counts &counts) {
    pool_piece &piece = pieces_->emplace_back();
    piece.heads_at = f.run_at;
    piece.prefix.assign(prefix_, 0, f.depth);
    piece.first = f.first;
    piece.from = f.run_from;
    piece.to = to;
    piece.start = f.run_start;
    piece.end = end;
    piece.slots = counts.slots - f.run_counts.slots;
    piece.sparse = counts.sparse - f.run_counts.sparse;
    piece.strings = counts.strings - f.run_counts.strings;
    piece.text_bytes = counts.text_bytes - f.run_counts.text_bytes;
    /* The bytes a reader may look at past its last header stay put. */
    size_t limit = need(end + POOL_MEMORY_PAD) ? avail_ - POOL_MEMORY_PAD : avail_;
    found_(context_, &piece, limit);
}

} // namespace

bool pool_split(const split_input &in, const split_sizes &sizes, std::deque<pool_piece> *pieces,
                void (*found)(void *context, pool_piece *piece, size_t limit), void *context) {
    return splitter(in, sizes, pieces, found, context).run();
}
