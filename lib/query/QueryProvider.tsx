"use client";

import { QueryClientProvider, useIsFetching, type QueryClient } from "@tanstack/react-query";
import { createAsyncStoragePersister } from "@tanstack/query-async-storage-persister";
import { PersistQueryClientProvider } from "@tanstack/react-query-persist-client";
import { useEffect, useMemo, useState, type ReactNode } from "react";
import { OfflineBadge } from "@/components/offline/OfflineBadge";
import { RefusedWritesToast } from "@/components/offline/RefusedWritesToast";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { useStoreOnDevice } from "@/lib/offline/prefs";
import {
  idbQueryStorage,
  PERSIST_THROTTLE_MS,
  PERSISTED_CACHE_BUSTER,
  PERSISTED_CACHE_MAX_AGE_MS,
  persistedQueryCacheKey,
} from "@/lib/offline/query-storage";
import { onWriteSent } from "@/lib/api/write-listeners";
import { onSessionResumed } from "@/lib/auth/restore-session";
import { listOutboxFor, onOutboxQueued } from "@/lib/offline/outbox";
import { setReplayAfterSuccess } from "@/lib/offline/replay";
import { createAppQueryClient, refreshAfterWrite } from "./query-client";
import { showQueuedWrite } from "./queued-writes";
import { startOutboxReplay } from "./replay-on-reconnect";
import { installRevalidation } from "./revalidation";

export const ANON = "anon";

export interface QueryProviderProps {
  userId: string;
  companyId: string;
  children?: ReactNode;
  /** Global pieces that need the cache, mounted beside the page (toaster, update card, presence ping…). */
  globals?: ReactNode;
}

/**
 * Whether a read of the cache is on its way (its one retry's wait included), on every page and
 * every dialog: browser tests wait for the reads by it, not for a quiet network, which a loaded
 * machine keeps from coming in time.
 */
function ReadsMark() {
  const reading = useIsFetching() > 0;
  return <span hidden data-reads={reading ? "pending" : "settled"} />;
}

/**
 * A restored cache may have been saved before a write was queued (its saves wait a moment, and
 * the program may close in that moment): while the outbox holds the company's writes, every
 * restored read is asked again, so it shows them as the device's copies do, fresh or not.
 */
async function askAgainUnderQueuedWrites(client: QueryClient, key: { userId: string; companyId: string }): Promise<void> {
  const queued = await listOutboxFor(key).catch(() => []);
  if (queued.length > 0) await refreshAfterWrite(client);
}

/** The query cache of one signed-in company; persisted in the browser database in offline mode. */
export function QueryProvider({ userId, companyId, children, globals }: QueryProviderProps) {
  const [client] = useState(createAppQueryClient);
  const storeOnDevice = useStoreOnDevice();
  const persist = storeOnDevice && isDesktopShell() && userId !== ANON && companyId !== ANON;

  useEffect(() => {
    const invalidateAll = () => void refreshAfterWrite(client);
    setReplayAfterSuccess(invalidateAll);
    // Dialogs and screens that call the API objects directly change data too.
    const stopWrites = onWriteSent(invalidateAll);
    // A write kept in the outbox shows at once in what the page holds, and every read is asked
    // again as after a write the service took: the device's copies show it too.
    const stopQueued = onOutboxQueued((entry) => {
      if (entry.userId !== userId || entry.companyId !== companyId) return;
      showQueuedWrite(client, entry);
      invalidateAll();
    });
    startOutboxReplay();
    const removeRevalidation = installRevalidation(client);
    // A session that ran without the service is live again: what failed, or came from the
    // device, is asked again (the outbox goes out by itself once a call can carry the token).
    const stopResumed = onSessionResumed(invalidateAll);
    // The cache is not cleared here: clearing would persist an empty copy over the company's saved one.
    return () => {
      stopWrites();
      stopQueued();
      removeRevalidation();
      stopResumed();
    };
  }, [client, userId, companyId]);

  const persister = useMemo(
    () =>
      persist
        ? createAsyncStoragePersister({
            storage: idbQueryStorage,
            key: persistedQueryCacheKey(userId, companyId),
            throttleTime: PERSIST_THROTTLE_MS,
          })
        : null,
    [persist, userId, companyId],
  );

  const content = (
    <>
      <ReadsMark />
      {children}
      <OfflineBadge />
      <RefusedWritesToast />
      {globals}
    </>
  );

  if (persister) {
    return (
      <PersistQueryClientProvider
        client={client}
        persistOptions={{ persister, maxAge: PERSISTED_CACHE_MAX_AGE_MS, buster: PERSISTED_CACHE_BUSTER }}
        onSuccess={() => void askAgainUnderQueuedWrites(client, { userId, companyId })}
      >
        {content}
      </PersistQueryClientProvider>
    );
  }
  return <QueryClientProvider client={client}>{content}</QueryClientProvider>;
}
