"use client";

import { useMemo, type ReactNode } from "react";
import type { QueryClient } from "@tanstack/react-query";
import { createAsyncStoragePersister } from "@tanstack/query-async-storage-persister";
import { PersistQueryClientProvider } from "@tanstack/react-query-persist-client";
import {
  idbQueryStorage,
  PERSIST_THROTTLE_MS,
  PERSISTED_CACHE_BUSTER,
  PERSISTED_CACHE_MAX_AGE_MS,
  persistedQueryCacheKey,
} from "@/lib/offline/query-storage";

/** The company's query cache kept in the browser database: restored before its reads go out, saved as it changes. */
export function PersistedQueryProvider({ client, userId, companyId, children }: { client: QueryClient; userId: string; companyId: string; children: ReactNode }) {
  const persister = useMemo(
    () => createAsyncStoragePersister({ storage: idbQueryStorage, key: persistedQueryCacheKey(userId, companyId), throttleTime: PERSIST_THROTTLE_MS }),
    [userId, companyId],
  );
  return (
    <PersistQueryClientProvider client={client} persistOptions={{ persister, maxAge: PERSISTED_CACHE_MAX_AGE_MS, buster: PERSISTED_CACHE_BUSTER }}>
      {children}
    </PersistQueryClientProvider>
  );
}
