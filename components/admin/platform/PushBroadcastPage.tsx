"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { toast } from "sonner";
import { gateReads } from "@/components/ui/read-gate";
import { adminPushApi } from "@/lib/api/admin-push";
import { AdminGate, Field, PageHeader, Tile, cardClass, inputClass, primaryButton } from "./shared";
import { startSave } from "@/components/ui/use-save-action";

export const PUSH_STATS_REFRESH_MS = 30_000;

/** The registered mobile devices and one notification to all of them. */
export function PushBroadcastPage() {
  return (
    <div className="space-y-5">
      <PageHeader title="Notificări push" />
      <AdminGate>
        <PushBroadcast />
      </AdminGate>
    </div>
  );
}

function PushBroadcast() {
  const stats = useQuery({ queryKey: ["admin-push-stats"], queryFn: () => adminPushApi.stats(), refetchInterval: PUSH_STATS_REFRESH_MS });
  const [title, setTitle] = useState("");
  const [message, setMessage] = useState("");
  const [sending, setSending] = useState(false);
  const count = (v: number | undefined) => (stats.isLoading ? "…" : (v ?? 0));
  const devices = stats.data?.total_active ?? 0;

  const send = async () => {
    setSending(true);
    const outcome = startSave();
    try {
      const answer = await adminPushApi.broadcast(title, message);
      outcome.done(`Trimis către ${answer.sent} dispozitive.`);
      setTitle("");
      setMessage("");
    } catch {
      toast.error("Trimiterea a eșuat.");
    } finally {
      setSending(false);
    }
  };

  // Without the counts the page cannot say how many devices a message would reach: it says why instead.
  const failure = gateReads([stats], { loading: null });
  if (failure) return failure;

  return (
    <div className="space-y-4">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <Tile label="Total active" value={count(stats.data?.total_active)} />
        <Tile label="iOS" value={count(stats.data?.ios)} />
        <Tile label="Android" value={count(stats.data?.android)} />
        <Tile label="Utilizatori" value={count(stats.data?.users)} />
      </div>
      <form
        noValidate
        className={cardClass}
        onSubmit={(e) => {
          e.preventDefault();
          void send();
        }}
      >
        <h2 className="text-sm font-semibold text-slate-800">Trimite la toate dispozitivele</h2>
        <Field label="Titlu">
          <input className={inputClass} maxLength={100} value={title} onChange={(e) => setTitle(e.target.value)} />
        </Field>
        <Field label="Mesaj">
          <textarea className={inputClass} rows={3} maxLength={300} value={message} onChange={(e) => setMessage(e.target.value)} />
        </Field>
        <button type="submit" className={primaryButton} disabled={!title.trim() || devices < 1 || sending}>
          {`Trimite la ${devices} dispozitive`}
        </button>
      </form>
    </div>
  );
}
