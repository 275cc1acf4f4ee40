"use client";

import { QueryClientProvider, useIsFetching } from "@tanstack/react-query";
import { useEffect, useState, type ReactNode } from "react";
import { OfflineBadge } from "@/components/offline/OfflineBadge";
import { RefusedWritesToast } from "@/components/offline/RefusedWritesToast";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { useStoreOnDevice } from "@/lib/offline/prefs";
import { onWriteSent } from "@/lib/api/write-listeners";
import { onSessionResumed } from "@/lib/auth/restore-session";
import { onOutboxQueued } from "@/lib/offline/outbox";
import { setReplayAfterSuccess } from "@/lib/offline/replay";
import { createAppQueryClient, refreshAfterWrite } from "./query-client";
import { showQueuedWrite } from "./queued-writes";
import { startOutboxReplay } from "./replay-on-reconnect";
import { installRevalidation } from "./revalidation";

export const ANON = "anon";

// Only offline mode keeps the cache on the device: its persister stays out of everyone's first load.
const persistedProvider = onDemand(() => import("./persisted-provider"));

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

  const persisted = useOnDemand(persistedProvider, persist);

  const content = (
    <>
      <ReadsMark />
      {children}
      <OfflineBadge />
      <RefusedWritesToast />
      {globals}
    </>
  );

  if (persist) {
    // Nothing is drawn before the device's copy can be restored: a page drawn meanwhile would ask
    // the service for what the device holds, and be drawn again from scratch.
    if (!persisted) return null;
    return (
      <persisted.PersistedQueryProvider client={client} userId={userId} companyId={companyId}>
        {content}
      </persisted.PersistedQueryProvider>
    );
  }
  return <QueryClientProvider client={client}>{content}</QueryClientProvider>;
}
