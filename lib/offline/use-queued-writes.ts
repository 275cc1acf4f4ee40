"use client";

import { useEffect, useState } from "react";
import { useAuthStore } from "@/lib/auth/store";
import { listOutboxFor, onOutboxChange, type OutboxEntry } from "./outbox";

/**
 * The writes of the signed-in user's selected company waiting in the outbox, kept current as
 * the outbox changes; null until they are first read (or without a session, or not `enabled`).
 */
export function useQueuedWrites(enabled = true): readonly OutboxEntry[] | null {
  const userId = useAuthStore((s) => (s.user?.id === null || s.user?.id === undefined ? null : String(s.user.id)));
  const companyId = useAuthStore((s) => (s.selectedCompanyId === null || s.selectedCompanyId === undefined ? null : String(s.selectedCompanyId)));
  const [read, setRead] = useState<{ of: string; entries: OutboxEntry[] } | null>(null);
  const of = userId === null || companyId === null ? null : `${userId}/${companyId}`;

  useEffect(() => {
    if (!enabled || userId === null || companyId === null) return;
    let alive = true;
    const load = () => {
      listOutboxFor({ userId, companyId })
        .then((entries) => alive && setRead({ of: `${userId}/${companyId}`, entries }))
        .catch(() => alive && setRead({ of: `${userId}/${companyId}`, entries: [] }));
    };
    load();
    const stop = onOutboxChange(load);
    return () => {
      alive = false;
      stop();
    };
  }, [enabled, userId, companyId]);

  return enabled && read !== null && read.of === of ? read.entries : null;
}
