"use client";

import { useState, type ReactNode } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { ChevronDown, ChevronUp, Copy } from "lucide-react";
import { toast } from "sonner";
import { CountryFlag } from "@/components/vignette/CountryFlag";
import { getApiBase } from "@/lib/api/api-base";
import { errorText } from "@/lib/api/error-text";
import { adminVignetteOrdersKey, vignetteAdminApi, type AdminVignetteOrder } from "@/lib/api/vignette-admin";
import {
  CLARIFY_NOTE_MAX,
  CORRECT_PLATE_MAX,
  SMS_MAX,
  clarificationReasons,
  clarifySuccessText,
  correctionPlate,
  orderActions,
  smsHint,
  vehicleCategoryLabel,
  type ClarificationReason,
} from "@/lib/admin/vignette-desk";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { originFromApiBase } from "@/lib/ui/public-origin";
import { tollProductName, vignetteOrderStatusOperatorLabels } from "@/lib/vignette/records";
import { ownEntry } from "@/lib/format/own-key";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const STATUS_CHIP: Record<string, string> = {
  pending: "bg-slate-100 text-slate-700",
  paid: "bg-amber-100 text-amber-800",
  emitted: "bg-emerald-100 text-emerald-800",
  failed: "bg-red-100 text-red-700",
  refunded: "bg-violet-100 text-violet-700",
  cancelled: "bg-slate-200 text-slate-600",
};

const button = "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm text-slate-700 hover:bg-slate-50 disabled:opacity-50";
const primary = "rounded-md bg-indigo-600 px-3 py-1.5 text-sm text-white hover:bg-indigo-700 disabled:opacity-50";
const input = "w-full rounded-md border border-slate-300 px-2 py-1.5 text-sm";

function when(value: string | null | undefined): string {
  if (!value) return "";
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : date.toLocaleString("ro-RO");
}

/** The issued document on the service's own origin; nothing without one. */
export function documentUrl(order: Pick<AdminVignetteOrder, "document_url">): string {
  return order.document_url ? originFromApiBase(getApiBase()) + order.document_url : "";
}

function Box({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="space-y-2 rounded-md border border-slate-200 p-3" aria-label={title}>
      <h3 className="text-sm font-semibold text-slate-800">{title}</h3>
      {children}
    </section>
  );
}

export function VignetteOrderCard({ order }: { order: AdminVignetteOrder }) {
  const queryClient = useQueryClient();
  const [open, setOpen] = useState(false);
  const [busy, setBusy] = useState<string | null>(null);
  const actions = orderActions(order);
  const plateCountry = order.plate_country || "RO";

  /** Runs one action; a success refreshes the list unless the action says otherwise. */
  const run = async (key: string, call: () => Promise<string | void>, fallback: string, refresh = true) => {
    setBusy(key);
    const outcome = startSave();
    try {
      const message = await call();
      if (message) outcome.done(message);
      if (refresh) await queryClient.invalidateQueries({ queryKey: adminVignetteOrdersKey });
    } catch (error) {
      toast.error(errorText(error, fallback));
    } finally {
      setBusy(null);
    }
  };

  const copyPlate = async () => {
    try {
      await navigator.clipboard.writeText(order.plate_number);
      toast.success(`Copiat: ${order.plate_number}`);
    } catch {
      toast.error("Nu am putut copia numărul.");
    }
  };

  const details: [string, string][] = [
    ["Vinietă pentru", `${tollProductName(order.country_code)} (${order.country_code})`],
    ["Țară plăcuță / tip", `${order.plate_country} · ${vehicleCategoryLabel(order.vehicle_category)}`],
    ["Client", `${order.buyer_name || "—"} · ${order.buyer_email}`],
    ["Telefon", order.buyer_phone || "—"],
    ["Confirmare SMS", order.sms_confirmation ? `Plătită · +${order.sms_confirmation_fee ?? ""} ${order.currency}` : "Nu"],
    ["Valabilă", order.valid_from ? `${order.valid_from} → ${order.valid_until ?? ""}` : "—"],
    ["Preț (bază + comision + taxă)", `${order.base_price} + ${order.service_fee} + ${order.stripe_fee} ${order.currency}`],
    ["Provider", `${order.provider}${order.provider_ref ? ` · ${order.provider_ref}` : ""}`],
    ["Email către client", order.email_error ? "Eșuat" : order.email_sent_at ? `Trimis · ${when(order.email_sent_at)}` : "—"],
  ];

  return (
    <article className="rounded-lg border border-slate-200 bg-white" aria-label={`Comanda ${order.plate_number}`} data-testid="vignette-order">
      <div className="flex flex-wrap items-center gap-x-3 gap-y-1 p-3 text-sm">
        <span className={`rounded px-2 py-0.5 text-xs font-medium ${ownEntry(STATUS_CHIP, order.status) ?? "bg-slate-100"}`}>{ownEntry(vignetteOrderStatusOperatorLabels, order.status) ?? order.status}</span>
        <span className="flex items-center gap-1.5">
          <CountryFlag code={order.country_code} />
          {tollProductName(order.country_code)}
        </span>
        <span className="flex items-center gap-1 font-mono font-semibold text-slate-900">
          {order.plate_number}
          <button type="button" onClick={copyPlate} aria-label={`Copiază ${order.plate_number}`} className="text-slate-400 hover:text-slate-700">
            <Copy className="h-3.5 w-3.5" aria-hidden />
          </button>
        </span>
        <span className="text-slate-500">({order.plate_country})</span>
        <span className="text-slate-600">{vehicleCategoryLabel(order.vehicle_category)}</span>
        <span className="text-slate-600">{order.duration_label}</span>
        {order.sms_confirmation ? (
          <span className="rounded bg-sky-100 px-1.5 py-0.5 text-xs text-sky-800" title={`Confirmare SMS plătită (+${order.sms_confirmation_fee ?? ""} ${order.currency})`}>
            SMS plătit
          </span>
        ) : null}
        {order.needs_clarification ? (
          <span className="rounded bg-amber-100 px-1.5 py-0.5 text-xs text-amber-800" title={order.clarification_reason_label ?? ""}>
            Necesită clarificări
          </span>
        ) : null}
        <span className="ml-auto font-semibold text-slate-900">{`${order.total_price} ${order.currency}`}</span>
        <span className="text-xs text-slate-500">{when(order.created_at)}</span>
        <button type="button" aria-expanded={open} aria-label={open ? "Restrânge" : "Detalii"} onClick={() => setOpen((o) => !o)} className="text-slate-500 hover:text-slate-800">
          {open ? <ChevronUp className="h-4 w-4" aria-hidden /> : <ChevronDown className="h-4 w-4" aria-hidden />}
        </button>
      </div>

      {open ? (
        <div className="space-y-3 border-t border-slate-100 p-3">
          <dl className="grid gap-x-6 gap-y-1 text-sm sm:grid-cols-2">
            {details.map(([label, value]) => (
              <div key={label} className="flex min-w-0 justify-between gap-3">
                <dt className="text-slate-500">{label}</dt>
                <dd className="min-w-0 break-words text-right text-slate-800">{value}</dd>
              </div>
            ))}
          </dl>
          {order.email_error ? (
            <div className="rounded-md border border-red-200 bg-red-50 p-2 text-sm text-red-700">
              <div className="font-medium">{`Emailul nu a ajuns la client${order.email_failed_at ? ` · ${when(order.email_failed_at)}` : ""}`}</div>
              <div>{order.email_error}</div>
            </div>
          ) : null}
          {order.document_url ? (
            <a href={documentUrl(order)} target="_blank" rel="noopener noreferrer" className="inline-block text-sm text-indigo-600 hover:underline">
              Descarcă PDF vinietă
            </a>
          ) : null}

          <div className="grid gap-3 lg:grid-cols-2">
            {actions.startReminder ? <StartReminder order={order} run={run} busy={busy} /> : null}
            {actions.resendEmail ? <ResendEmail order={order} label={actions.resendEmail.label} run={run} busy={busy} /> : null}
            {actions.sms ? <SendSms order={order} run={run} busy={busy} /> : null}
            {actions.fulfil ? <Fulfil order={order} label={actions.fulfil.label} run={run} busy={busy} /> : null}
            {actions.clarify ? <Clarify order={order} label={actions.clarify.label} run={run} busy={busy} /> : null}
          </div>

          <div className="flex flex-wrap gap-2">
            {actions.resolveClarification ? (
              <button type="button" className={button} disabled={busy !== null} onClick={() => run("resolve", done(() => vignetteAdminApi.resolveClarification(order.id), "Clarificare rezolvată."), "Eroare la rezolvare.")}>
                Marchează rezolvat
              </button>
            ) : null}
            {actions.takenOver ? (
              <button
                type="button"
                className={button}
                title="Oprește SMS-ul de alertă. Comanda rămâne de emis."
                disabled={busy !== null}
                onClick={() => run("seen", done(() => vignetteAdminApi.markSeen(order.id), "Marcată ca preluată — nu mai primești SMS de alertă."), "Eroare la marcare.")}
              >
                Am văzut, mă ocup
              </button>
            ) : null}
            {actions.refund ? (
              <button
                type="button"
                className={button}
                disabled={busy !== null}
                onClick={async () => {
                  if (!(await confirmDialog("Sigur rambursezi această comandă?"))) return;
                  await run("refund", done(() => vignetteAdminApi.refund(order.id), "Comandă rambursată."), "Eroare la rambursare.");
                }}
              >
                Rambursează
              </button>
            ) : null}
            {actions.cancel ? (
              <button type="button" className={button} disabled={busy !== null} onClick={() => run("cancel", done(() => vignetteAdminApi.cancel(order.id), "Comandă anulată."), "Eroare la anulare.")}>
                Anulează
              </button>
            ) : null}
          </div>
        </div>
      ) : null}
    </article>
  );
}

/** An action whose answer is not read: its call, then its success text. */
const done = (call: () => Promise<unknown>, message: string) => async () => {
  await call();
  return message;
};

type Run = (key: string, call: () => Promise<string | void>, fallback: string, refresh?: boolean) => Promise<void>;

interface ActionProps {
  order: AdminVignetteOrder;
  run: Run;
  busy: string | null;
}

function StartReminder({ order, run, busy }: ActionProps) {
  return (
    <Box title="Memento">
      <label className="flex items-start gap-2 text-sm">
        <input
          type="checkbox"
          checked={order.start_reminder_enabled}
          disabled={busy !== null}
          onChange={(e) =>
            run(
              "reminder",
              async () => ((await vignetteAdminApi.setStartReminder(order.id, e.target.checked)).start_reminder_enabled ? "Memento pornit." : "Memento oprit."),
              "Eroare la memento.",
            )
          }
        />
        <span>
          Trimite memento cu o zi înainte de valabilitate (email + SMS)
          <span className="block text-xs text-slate-500">
            {order.start_reminder_sent_at
              ? `Trimis · ${when(order.start_reminder_sent_at)}`
              : order.buyer_phone
                ? `Email + SMS către client, pe ${order.buyer_phone}`
                : "Doar email (comanda nu are număr de telefon)"}
          </span>
        </span>
      </label>
    </Box>
  );
}

function ResendEmail({ order, label, run, busy }: ActionProps & { label: string }) {
  const [email, setEmail] = useReadForm(order, () => order.buyer_email ?? "");
  const trimmed = email.trim();
  const changed = trimmed !== (order.buyer_email ?? "");
  return (
    <Box title="Corectează emailul și retrimite">
      <input type="email" aria-label="Email client" className={input} value={email} onChange={(e) => setEmail(e.target.value)} />
      {changed && trimmed ? <p className="text-xs text-amber-700">{`Emailul va fi actualizat de la „${order.buyer_email}” la „${trimmed}”.`}</p> : null}
      <button type="button" className={primary} disabled={busy !== null || !trimmed} onClick={() => run("resend", done(() => vignetteAdminApi.resendEmail(order.id, trimmed), "Email retrimis."), "Eroare la retrimitere.")}>
        {label}
      </button>
    </Box>
  );
}

function SendSms({ order, run, busy }: ActionProps) {
  const [phone, setPhone] = useReadForm(order, () => order.buyer_phone ?? "");
  const [message, setMessage] = useState("");
  return (
    <Box title="SMS">
      <input type="tel" aria-label="Telefon SMS" className={input} value={phone} onChange={(e) => setPhone(e.target.value)} />
      <textarea aria-label="Mesaj SMS" className={input} rows={2} maxLength={SMS_MAX} value={message} onChange={(e) => setMessage(e.target.value.slice(0, SMS_MAX))} />
      <p className="text-xs text-slate-500">{smsHint(message)}</p>
      <button
        type="button"
        className={primary}
        disabled={busy !== null || !phone.trim()}
        onClick={() => run("sms", async () => `SMS trimis către ${(await vignetteAdminApi.sendSms(order.id, message, phone.trim())).phone}.`, "Eroare la trimiterea SMS.", false)}
      >
        Trimite SMS
      </button>
    </Box>
  );
}

function Fulfil({ order, label, run, busy }: ActionProps & { label: string }) {
  const [code, setCode] = useReadForm(order, () => order.provider_ref ?? "");
  const [file, setFile] = useState<File | null>(null);
  const sending = busy === "fulfil";
  return (
    <Box title="Emitere (fulfillment asistat)">
      <label className="block text-sm">
        <span className="text-slate-600">Cod / serie vinietă emisă</span>
        <input className={input} value={code} onChange={(e) => setCode(e.target.value)} />
      </label>
      <label className="block text-sm">
        <span className="text-slate-600">PDF vinietă (opțional)</span>
        <input type="file" accept="application/pdf" className="block w-full text-sm" onChange={(e) => setFile(e.target.files?.[0] ?? null)} />
      </label>
      <button type="button" className={primary} disabled={busy !== null || !code.trim()} onClick={() => run("fulfil", done(() => vignetteAdminApi.fulfill(order.id, code.trim(), file), "Vinietă emisă și trimisă pe email."), "Eroare la emitere.")}>
        {sending ? "Se emite…" : label}
      </button>
    </Box>
  );
}

function Clarify({ order, label, run, busy }: ActionProps & { label: string }) {
  const [expanded, setExpanded] = useState(false);
  const [reason, setReason] = useState<ClarificationReason["code"]>("plate_country");
  const [plate, setPlate] = useReadForm(order, () => correctionPlate(order.plate_number));
  const [note, setNote] = useState("");
  const [sendEmail, setSendEmail] = useState(true);
  const [sendSms, setSendSms] = useState(false);
  return (
    <Box title="Clarificări">
      <p className="text-xs text-slate-600">
        Clientul primește în limba comenzii: <strong>{order.locale ? order.locale.toUpperCase() : "necunoscută → țară plăcuță / EN"}</strong>
      </p>
      {order.needs_clarification ? (
        <p className="text-xs text-amber-800">
          {`Activă: ${order.clarification_reason_label ?? ""}${order.clarification_correct_value ? ` → ${order.clarification_correct_value}` : ""}${order.clarification_sent_at ? ` · trimis ${when(order.clarification_sent_at)}` : ""}`}
        </p>
      ) : null}
      {!expanded ? (
        <button type="button" className={button} onClick={() => setExpanded(true)}>
          {label}
        </button>
      ) : (
        <div className="space-y-2">
          <select aria-label="Motiv" className={input} value={reason} onChange={(e) => setReason(e.target.value as ClarificationReason["code"])}>
            {clarificationReasons.map((r) => (
              <option key={r.code} value={r.code}>
                {r.label}
              </option>
            ))}
          </select>
          {reason === "plate_country" ? <p className="text-xs text-slate-500">Clientul va fi rugat (în limba lui) să indice el țara corectă de înmatriculare — nu o alegi tu aici.</p> : null}
          {reason === "plate_number" ? (
            <label className="block text-sm">
              <span className="text-slate-600">{`Numărul corect (introdus: ${order.plate_number})`}</span>
              <input className={input} value={plate} maxLength={CORRECT_PLATE_MAX} onChange={(e) => setPlate(correctionPlate(e.target.value))} />
            </label>
          ) : null}
          <label className="block text-sm">
            <span className="text-slate-600">Notă internă (opțional) — nu se trimite clientului.</span>
            <textarea className={input} rows={2} maxLength={CLARIFY_NOTE_MAX} value={note} onChange={(e) => setNote(e.target.value.slice(0, CLARIFY_NOTE_MAX))} />
          </label>
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={sendEmail} onChange={(e) => setSendEmail(e.target.checked)} />
            Trimite email
          </label>
          <label className="flex items-center gap-2 text-sm" title={order.buyer_phone ? undefined : "Comanda nu are număr de telefon"}>
            <input type="checkbox" checked={sendSms} disabled={!order.buyer_phone} onChange={(e) => setSendSms(e.target.checked)} />
            Trimite și SMS
          </label>
          <button
            type="button"
            className={primary}
            disabled={busy !== null || (!sendEmail && !sendSms)}
            onClick={() =>
              run(
                "clarify",
                async () =>
                  clarifySuccessText(
                    await vignetteAdminApi.clarify(order.id, {
                      reason,
                      correct_value: reason === "plate_number" ? plate.trim() : "",
                      detail: note,
                      send_email: sendEmail,
                      send_sms: sendSms && !!order.buyer_phone,
                    }),
                  ),
                "Eroare la clarificare.",
              )
            }
          >
            Marchează & trimite
          </button>
        </div>
      )}
    </Box>
  );
}
