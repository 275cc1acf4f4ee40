"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ArrowLeft, Trash2, UserPlus, X } from "lucide-react";
import { toast } from "sonner";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { errorText, serviceUnreachable, UNREACHABLE_TEXT } from "@/lib/api/error-text";
import { offersQueryKey } from "@/lib/api/offers";
import { healthBandLabels, opportunitiesApi, type ActionPriority } from "@/lib/api/opportunities";
import { teamApi, teamMembersQueryKey } from "@/lib/api/team";
import { canGenerateOffer, initials, wholeRo } from "@/lib/opportunities/pipeline";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { safeInternalTarget } from "@/lib/auth/safe-next";
import { ActivityTimeline } from "@/components/entity-links/ActivityTimeline";
import { RelatedLinksPanel } from "@/components/entity-links/RelatedLinksPanel";
import { partyName } from "./OpportunityCard";
import { ReadFailure, failedRead, gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { startSave } from "@/components/ui/use-save-action";

const PRIORITY_DOT: Record<ActionPriority, string> = { high: "bg-red-500", medium: "bg-amber-500", low: "bg-slate-400" };
const BAND_TEXT = { green: "text-emerald-700", amber: "text-amber-700", red: "text-red-700" } as const;

function Avatar({ name }: { name: string }) {
  return (
    <span aria-hidden className="inline-flex h-7 w-7 items-center justify-center rounded-full bg-indigo-100 text-xs font-semibold text-indigo-800">
      {initials(name)}
    </span>
  );
}

const commentTime = (iso: string) => {
  const d = new Date(iso);
  return Number.isNaN(d.getTime()) ? "" : d.toLocaleString("ro-RO", { day: "numeric", month: "short", hour: "2-digit", minute: "2-digit" });
};

const EditOpportunityDialog = dynamic(() => import("./EditOpportunityDialog").then((m) => m.EditOpportunityDialog), { ssr: false });

export function OpportunityDetailPage() {
  const id = usePathSegment(1);
  const router = useRouter();
  const queryClient = useQueryClient();
  const valid = /^\d+$/.test(id);
  const opportunity = useQuery({ queryKey: ["oportunitate", id], queryFn: () => opportunitiesApi.get(id), enabled: valid, retry: false });
  const health = useQuery({ queryKey: ["oportunitate-health", id], queryFn: () => opportunitiesApi.getHealth(id), enabled: valid && opportunity.isSuccess });
  const comments = useQuery({ queryKey: ["oportunitate-comentarii", id], queryFn: () => opportunitiesApi.comments(id), enabled: valid && opportunity.isSuccess });
  const [assigning, setAssigning] = useState(false);
  const members = useQuery({ queryKey: teamMembersQueryKey, queryFn: () => teamApi.listMembers(), enabled: assigning, staleTime: 300_000 });
  const [editing, setEditing] = useState(false);
  const [summary, setSummary] = useState<{ text?: string; error?: string; unreachable?: boolean } | null>(null);
  const [summarizing, setSummarizing] = useState(false);
  const [comment, setComment] = useState("");

  const refetchAll = () =>
    Promise.all(
      [["oportunitate", id], ["oportunitate-health", id], ["oportunitate-comentarii", id], ["oportunitati"], ["oportunitati-summary"], ["oportunitati-metrics"], ["oportunitati-health"]].map(
        (queryKey) => queryClient.invalidateQueries({ queryKey }),
      ),
    );

  const notFound = (
    <div className="space-y-2">
      <p role="alert" className="text-sm text-slate-700">
        Oportunitatea nu a fost găsită.
      </p>
      <Link href="/oportunitati" className="text-sm font-medium text-indigo-700 hover:underline">
        Înapoi la oportunități
      </Link>
    </div>
  );
  if (!valid) return notFound;
  const blocked = gateReads([opportunity], { loading: <p className="text-sm text-slate-500">Se încarcă…</p>, notFound });
  if (blocked !== null || !opportunity.data) return blocked;
  const o = opportunity.data;
  const h = health.data;

  const generateOffer = async () => {
    const outcome = startSave();
    try {
      const answer = await opportunitiesApi.convertToOffer(o.id);
      outcome.done(`Ofertă ${answer.offer_number} generată.`);
      await Promise.all([refetchAll(), queryClient.invalidateQueries({ queryKey: offersQueryKey })]);
    } catch {
      toast.error("Convertire eșuată.");
    }
  };
  const startProject = async () => {
    const outcome = startSave();
    try {
      const answer = await opportunitiesApi.startProject(o.id);
      outcome.done(`Proiect ${answer.code} creat.`);
      await refetchAll();
      router.push(safeInternalTarget(`/proiecte/${encodeURIComponent(String(answer.project_id))}`, undefined, "/proiecte"));
    } catch {
      toast.error("Creare proiect eșuată.");
    }
  };
  const summarize = async () => {
    setSummarizing(true);
    try {
      setSummary({ text: (await opportunitiesApi.aiSummary(o.id)).text });
    } catch (error) {
      setSummary({ error: errorText(error, "Rezumatul AI nu e disponibil."), unreachable: serviceUnreachable(error) });
    } finally {
      setSummarizing(false);
    }
  };
  const teamWrite = async (write: () => Promise<unknown>) => {
    try {
      await write();
      await queryClient.invalidateQueries({ queryKey: ["oportunitate", id] });
    } catch {
      toast.error("Eroare.");
    }
  };
  const sendComment = async () => {
    const body = comment.trim();
    if (!body) return;
    const outcome = startSave();
    try {
      await opportunitiesApi.addComment(o.id, body);
      outcome.settle();
      setComment("");
      await queryClient.invalidateQueries({ queryKey: ["oportunitate-comentarii", id] });
    } catch {
      toast.error("Eroare.");
    }
  };

  const assignees = o.assignees ?? [];
  const free = (members.data ?? []).filter((m) => !assignees.some((a) => a.user_id === m.user_id));

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0">
          <Link href="/oportunitati" className="inline-flex items-center gap-1 text-xs font-medium text-slate-600 hover:underline">
            <ArrowLeft className="h-3.5 w-3.5" aria-hidden /> Oportunități
          </Link>
          <h1 className="text-2xl font-semibold text-slate-900">{o.title}</h1>
          <p className="text-sm text-slate-600">
            {partyName(o)} · {wholeRo(o.estimated_value)} {o.currency} · {o.probability}%
          </p>
        </div>
        <div className="flex flex-wrap gap-2">
          <button type="button" onClick={() => setEditing(true)} className={secondaryButton}>
            Editează
          </button>
          {canGenerateOffer(o) ? (
            <button type="button" onClick={() => void generateOffer()} className={primaryButton}>
              Generează ofertă
            </button>
          ) : null}
          {o.converted_offer_id ? <span className="self-center text-sm font-medium text-emerald-700">✓ Convertită în ofertă</span> : null}
          {o.client_id ? (
            <button type="button" onClick={() => void startProject()} className={secondaryButton}>
              Pornește proiect
            </button>
          ) : null}
        </div>
      </header>

      <section aria-label="Echipă" className="flex flex-wrap items-center gap-2 rounded-xl border border-slate-200 bg-white p-3 text-sm">
        <span className="font-medium text-slate-700">Echipă:</span>
        {o.assigned_to_name ? (
          <span className="inline-flex items-center gap-1.5" title="Responsabil principal">
            <Avatar name={o.assigned_to_name} /> {o.assigned_to_name} <span className="text-xs text-slate-500">Responsabil principal</span>
          </span>
        ) : null}
        {assignees.map((a) => (
          <span key={a.user_id} className="inline-flex items-center gap-1 rounded-full bg-slate-100 py-0.5 pl-0.5 pr-2">
            <Avatar name={a.name} /> {a.name}
            <button type="button" aria-label={`Elimină ${a.name}`} onClick={() => void teamWrite(() => opportunitiesApi.removeAssignee(o.id, a.user_id))} className="text-slate-400 hover:text-red-700">
              <X className="h-3.5 w-3.5" aria-hidden />
            </button>
          </span>
        ))}
        <div className="relative">
          <button type="button" aria-expanded={assigning} onClick={() => setAssigning((v) => !v)} className="inline-flex items-center gap-1 rounded-md border border-slate-300 px-2 py-1 text-xs">
            <UserPlus className="h-3.5 w-3.5" aria-hidden /> Asignează
          </button>
          {assigning ? (
            // The members are a menu; its loading, failure and empty lines sit beside it, in the popup.
            <div role="group" aria-label="Membri" className="absolute z-30 mt-1 w-60 rounded-lg border border-slate-200 bg-white p-1 shadow-lg">
              {failedRead(members) ? (
                <ReadFailure error={members.error} onRetry={() => members.refetch()} />
              ) : members.isLoading ? (
                <p className="px-2 py-1 text-xs text-slate-500">Se încarcă…</p>
              ) : free.length === 0 ? (
                <p className="px-2 py-1 text-xs text-slate-500">Toți membrii sunt deja asignați.</p>
              ) : (
                <div role="menu" aria-label="Membri">
                  {free.map((m) => (
                    <button
                      key={m.user_id}
                      type="button"
                      role="menuitem"
                      onClick={() => {
                        setAssigning(false);
                        void teamWrite(() => opportunitiesApi.addAssignee(o.id, m.user_id));
                      }}
                      className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-sm hover:bg-slate-100"
                    >
                      <Avatar name={m.full_name || m.email} /> {m.full_name || m.email}
                    </button>
                  ))}
                </div>
              )}
            </div>
          ) : null}
        </div>
      </section>

      <div className="grid gap-4 lg:grid-cols-2">
        {h ? (
          <section aria-label="Sănătate" className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
            <div className="flex items-baseline gap-3">
              <span className={`text-3xl font-bold tabular-nums ${ownEntry(BAND_TEXT, h.band) ?? ""}`}>{h.score}</span>
              <div>
                <p className="font-medium text-slate-900">{h.headline}</p>
                <p className="text-xs text-slate-500">
                  {ownEntry(healthBandLabels, h.band) ?? h.band} · {h.is_stagnant ? `Inactivă de ${h.days_inactive} zile` : `Activitate acum ${h.days_inactive} zile`}
                </p>
              </div>
            </div>
            {h.factors.length ? (
              <ul className="flex flex-wrap gap-1">
                {h.factors.map((f) => (
                  <li key={f.label} className="rounded bg-slate-100 px-1.5 py-0.5 text-xs text-slate-700">
                    {f.label}
                  </li>
                ))}
              </ul>
            ) : null}
            <h3 className="pt-1 text-sm font-semibold text-slate-800">Pași recomandați</h3>
            <ul className="space-y-1.5">
              {h.next_actions.map((a) => (
                <li key={a.key} className="flex items-start gap-2 text-sm">
                  <span className={`mt-1.5 h-2 w-2 shrink-0 rounded-full ${ownEntry(PRIORITY_DOT, a.priority) ?? PRIORITY_DOT.low}`} aria-hidden />
                  <span>
                    <span className="font-medium text-slate-900">{a.label}</span>
                    <span className="block text-xs text-slate-500">{a.reason}</span>
                  </span>
                </li>
              ))}
            </ul>
          </section>
        ) : (
          gateReads([health], { loading: null })
        )}

        <section aria-label="Rezumat AI" className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
          <div className="flex items-center justify-between">
            <h2 className="text-sm font-semibold text-slate-800">Rezumat AI</h2>
            <button type="button" disabled={summarizing} onClick={() => void summarize()} className={secondaryButton}>
              {summarizing ? "Se generează…" : summary?.text ? "Regenerează" : "Generează"}
            </button>
          </div>
          {summary?.text ? (
            <p className="whitespace-pre-line text-sm text-slate-800">{summary.text}</p>
          ) : summary?.error ? (
            <div role="alert" className="text-sm">
              <p className="font-medium text-red-700">{summary.error}</p>
              {/* With no service the assistant's switch is not why: say what is. */}
              <p className="text-slate-600">{summary.unreachable ? UNREACHABLE_TEXT : "Activează asistentul AI din Setări → Asistent AI."}</p>
            </div>
          ) : (
            <p className="text-sm text-slate-500">Analiză + pași scriși de AI peste scorul gratuit. Se taxează cât folosești.</p>
          )}
        </section>
      </div>

      <section aria-label="Comentarii" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
        <h2 className="text-sm font-semibold text-slate-800">Comentarii</h2>
        {failedRead(comments) ? (
          <ReadFailure error={comments.error} onRetry={() => comments.refetch()} />
        ) : (comments.data ?? []).length === 0 ? (
          <p className="text-sm text-slate-500">Niciun comentariu încă.</p>
        ) : (
          <ul className="space-y-2">
            {comments.data!.map((c) => (
              <li key={c.id} className="flex items-start gap-2">
                <Avatar name={c.author} />
                <div className="min-w-0 flex-1">
                  <p className="text-xs text-slate-500">
                    <span className="font-medium text-slate-800">{c.author}</span> · {commentTime(c.created_at)}
                  </p>
                  <p className="whitespace-pre-line text-sm text-slate-800">{c.body}</p>
                </div>
                <button
                  type="button"
                  aria-label="Șterge comentariul"
                  onClick={() =>
                    void opportunitiesApi.deleteComment(o.id, c.id).then(
                      () => queryClient.invalidateQueries({ queryKey: ["oportunitate-comentarii", id] }),
                      () => toast.error("Eroare."),
                    )
                  }
                  className="rounded p-1 text-slate-400 hover:text-red-700"
                >
                  <Trash2 className="h-4 w-4" aria-hidden />
                </button>
              </li>
            ))}
          </ul>
        )}
        <div className="flex gap-2">
          <textarea
            aria-label="Comentariu nou"
            rows={2}
            value={comment}
            placeholder="Scrie un comentariu… (⌘/Ctrl+Enter trimite)"
            onChange={(e) => setComment(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter" && (e.ctrlKey || e.metaKey)) {
                e.preventDefault();
                void sendComment();
              }
            }}
            className={inputClass}
          />
          <button type="button" disabled={!comment.trim()} onClick={() => void sendComment()} className={secondaryButton}>
            Trimite
          </button>
        </div>
      </section>

      <div className="grid gap-4 lg:grid-cols-2">
        <RelatedLinksPanel entityType="opportunity" entityId={o.id} />
        <ActivityTimeline entityType="opportunity" entityId={o.id} />
      </div>

      {editing ? <EditOpportunityDialog opportunity={o} open={editing} onClose={() => setEditing(false)} onSaved={() => void refetchAll()} /> : null}
    </div>
  );
}
