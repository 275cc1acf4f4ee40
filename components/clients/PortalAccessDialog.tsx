"use client";

import { useEffect, useState } from "react";
import { Copy, Eye, EyeOff, RefreshCw } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { Switch } from "@/components/documents/Switch";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { clientsApi, type Client } from "@/lib/api/clients";
import { generatePortalPassword, portalPasswordAcceptable, portalPasswordResult } from "@/lib/clients/portal-password";
import { useSaveAction } from "@/components/ui/use-save-action";

type Tab = "invite" | "password";

/** Gives a customer with an e-mail access to the client portal: an invitation, or a password set here. */
export function PortalAccessDialog({ client, onClose }: { client: Client | null; onClose: () => void }) {
  const [tab, setTab] = useState<Tab>("invite");
  const [password, setPassword] = useState("");
  const [shown, setShown] = useState(false);
  const [sendEmail, setSendEmail] = useState(true);
  const { saving: busy, runSave: runBusyWrite } = useSaveAction();
  const email = client?.email ?? "";

  useEffect(() => {
    if (!client) return;
    setTab("invite");
    setPassword("");
    setShown(false);
    setSendEmail(true);
  }, [client]);

  const invite = async () => {
    if (!client) return;
    await runBusyWrite(async (done) => {
      const answer = await clientsApi.inviteToPortal(client.id);
      done("Invitație trimisă pe email!", { duration: 6_000 });
      if (answer?.invite_url) {
        try {
          await navigator.clipboard.writeText(answer.invite_url);
          toast.info("Link copiat în clipboard.");
        } catch {
          // The e-mail carries the link anyway.
        }
      }
      onClose();
    }, "Invitare eșuată.");
  };

  const setIt = async () => {
    if (!client || !portalPasswordAcceptable(password)) return;
    await runBusyWrite(async (done) => {
      const answer = await clientsApi.setPortalPassword(client.id, password, sendEmail);
      const result = portalPasswordResult(answer ?? {}, sendEmail, email);
      if (result.kind === "warning") toast.warning(result.text);
      else done(result.text);
      onClose();
    }, "Eșec setare parolă.");
  };

  const copyPassword = async () => {
    try {
      await navigator.clipboard.writeText(password);
      toast.success("Parolă copiată în clipboard.");
    } catch {
      toast.error("Copiere eșuată — selectează manual.");
    }
  };

  const tabButton = (key: Tab, label: string) => (
    <button
      type="button"
      role="tab"
      aria-selected={tab === key}
      onClick={() => setTab(key)}
      className={`rounded-md px-3 py-1.5 text-sm ${tab === key ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700"}`}
    >
      {label}
    </button>
  );

  return (
    <PanelDialog open={client !== null} onClose={onClose} title={`Activează portal pentru ${client?.name ?? ""}`} description={`Email client: ${email}`}>
      <div role="tablist" aria-label="Mod de acces" className="mb-4 flex gap-2">
        {tabButton("invite", "Trimite invitație")}
        {tabButton("password", "Setează parolă")}
      </div>
      {tab === "invite" ? (
        <div role="tabpanel" className="space-y-3 text-sm text-slate-700">
          <p>
            Clientul primește un email cu un link valabil 24 de ore pentru a-și seta parola, apoi se autentifică la <strong>/portal/login</strong> cu adresa {email}.
          </p>
          <button type="button" disabled={busy} onClick={() => void invite()} className={primaryButton}>
            Trimite invitația
          </button>
        </div>
      ) : (
        <div role="tabpanel" className="space-y-3">
          <div>
            <label htmlFor="portal-password" className={labelClass}>
              Parolă (minim 8 caractere)
            </label>
            <div className="flex gap-1">
              <input
                id="portal-password"
                type={shown ? "text" : "password"}
                value={password}
                autoComplete="new-password"
                onChange={(e) => setPassword(e.target.value)}
                className={`${inputClass} font-mono`}
              />
              <button type="button" aria-label={shown ? "Ascunde parola" : "Arată parola"} onClick={() => setShown((v) => !v)} className={secondaryButton}>
                {shown ? <EyeOff className="h-4 w-4" aria-hidden /> : <Eye className="h-4 w-4" aria-hidden />}
              </button>
              <button type="button" aria-label="Copiază parola" disabled={!password} onClick={() => void copyPassword()} className={secondaryButton}>
                <Copy className="h-4 w-4" aria-hidden />
              </button>
            </div>
            <button
              type="button"
              onClick={() => {
                setPassword(generatePortalPassword());
                setShown(true);
              }}
              className="mt-1 inline-flex items-center gap-1 text-xs font-medium text-indigo-700 hover:underline"
            >
              <RefreshCw className="h-3.5 w-3.5" aria-hidden /> Generează
            </button>
          </div>
          <Switch checked={sendEmail} onChange={setSendEmail} label={`Trimite parola pe email la ${email}`} />
          {!sendEmail ? <p className="text-xs font-medium text-amber-700">⚠ Parola NU va fi trimisă pe email. Comunic-o clientului manual (telefon, mesaj, etc.).</p> : null}
          <button type="button" disabled={busy || !portalPasswordAcceptable(password)} onClick={() => void setIt()} className={primaryButton}>
            Setează parolă
          </button>
        </div>
      )}
    </PanelDialog>
  );
}
