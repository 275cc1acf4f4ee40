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
import { listOutboxFor } from "@/lib/offline/outbox";
import { refreshAfterWrite } from "./query-client";

/**
 * A restored cache may have been saved before a write was queued (its saves wait a moment, and
 * the program may close in that moment): while the outbox holds the company's writes, every
 * restored read is asked again, so it shows them as the device's copies do, fresh or not.
 */
async function askAgainUnderQueuedWrites(client: QueryClient, key: { userId: string; companyId: string }): Promise<void> {
  const queued = await listOutboxFor(key).catch(() => []);
  if (queued.length > 0) await refreshAfterWrite(client);
}

/** The company's query cache kept in the browser database: restored before its reads go out, saved as it changes. */
export function PersistedQueryProvider({ client, userId, companyId, children }: { client: QueryClient; userId: string; companyId: string; children: ReactNode }) {
  const persister = useMemo(
    () => createAsyncStoragePersister({ storage: idbQueryStorage, key: persistedQueryCacheKey(userId, companyId), throttleTime: PERSIST_THROTTLE_MS }),
    [userId, companyId],
  );
  return (
    <PersistQueryClientProvider
      client={client}
      persistOptions={{ persister, maxAge: PERSISTED_CACHE_MAX_AGE_MS, buster: PERSISTED_CACHE_BUSTER }}
      onSuccess={() => void askAgainUnderQueuedWrites(client, { userId, companyId })}
    >
      {children}
    </PersistQueryClientProvider>
  );
}
