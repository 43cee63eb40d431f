/*
 * Inflating a gzip data file on a thread of its own while the caller parses
 * what is ready, with the decoder the build chose (ISA-L, or zlib's inflate).
 *
 * The stream only stands for the gzip reader (datafiles.h) when the file is
 * intact: one or more complete members back to back with correct checksums
 * and sizes, and nothing after the last. gunzip_close tells whether it was;
 * when it was not (plain, truncated, damaged, bytes after the last member),
 * the caller drops what it read and reads the file again through the gzip
 * reader, whose answers for such files stay the only ones the engine gives.
 */
#ifndef KOLVEX_GUNZIP_H
#define KOLVEX_GUNZIP_H

#include <stddef.h>
#include <stdint.h>

struct gunzip_stream;

/* Starts inflating the file at `path`. Null when it does not begin like a
   gzip member, is smaller than 256 KB (the gzip reader reads it before a
   thread would have started), cannot be read or no thread can be had. */
gunzip_stream *gunzip_open(const char *path);

/* Copies up to `n` inflated bytes into `buffer`, waiting for them as needed,
   and returns how many: `n` but at the end of the stream, 0 after it and
   after a failure of the file. Takes a gunzip_stream, as a data source. */
int gunzip_read(void *stream, void *buffer, unsigned n);

/* Stops reading, lets the decoder check the rest of the file, waits for its
   thread and frees the stream (null allowed). Returns 0 when the file was
   intact, so that every byte read is what the gzip reader gives; -1 when it
   was not (or for null). */
int32_t gunzip_close(gunzip_stream *stream);

/* The decoder's name, as the benchmarks print it: "isa-l" or "zlib". */
const char *gunzip_decoder(void);

#endif
