/* Memory exhaustion is not an error the engine returns: it ends the process
   with a report naming the failed expression, the module and the line. */
#ifndef KOLVEX_MEMCHECK_H
#define KOLVEX_MEMCHECK_H

[[noreturn]] void kv_out_of_memory(const char *expression, const char *module, int line);

/* Checks an allocation result; `module` is the engine module's name. */
#define KV_CHECK_ALLOC(expr, module)                                                               \
    do {                                                                                           \
        if (!(expr))                                                                               \
            kv_out_of_memory(#expr, module, __LINE__);                                             \
    } while (0)

#endif
