"use client";

import { errorText } from "@/lib/api/error-text";
import { useState, type CSSProperties } from "react";
import { useRouter } from "next/navigation";
import { Eye, EyeOff } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass } from "@/components/documents/form-classes";
import { portalApi, setPortalToken } from "@/lib/api/portal";

/** E-mail and password; a success stores the portal token and opens /portal (a `next` parameter is not read). */
export function PortalLoginForm({ brandColor, busyText = "Se autentifică..." }: { brandColor?: string; busyText?: string }) {
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [shown, setShown] = useState(false);
  const [busy, setBusy] = useState(false);
  const router = useRouter();

  const submit = async () => {
    const trimmed = email.trim();
    if (!trimmed || !password) return void toast.error("Email și parolă obligatorii.");
    setBusy(true);
    try {
      const answer = await portalApi.login(trimmed, password);
      setPortalToken(answer.access_token);
      toast.success(`Bun venit, ${answer.client?.name ?? ""}!`);
      // Moved within the client: a document load would take the greeting with it.
      router.replace("/portal");
    } catch (error) {
      toast.error(errorText(error, "Autentificare eșuată."));
      setBusy(false);
    }
  };

  // The brand colour is only ever a style value.
  const brand: CSSProperties | undefined = brandColor ? ({ backgroundColor: brandColor, "--tw-ring-color": brandColor } as CSSProperties) : undefined;
  const focus: CSSProperties | undefined = brandColor ? ({ outlineColor: brandColor } as CSSProperties) : undefined;
  return (
    <form
      className="space-y-3"
      onSubmit={(e) => {
        e.preventDefault();
        void submit();
      }}
    >
      <div>
        <label htmlFor="portal-email" className={labelClass}>
          Email
        </label>
        <input id="portal-email" type="email" autoComplete="username" placeholder="contabilitate@firma-ta.ro" value={email} onChange={(e) => setEmail(e.target.value)} className={inputClass} style={focus} />
      </div>
      <div>
        <label htmlFor="portal-pass" className={labelClass}>
          Parolă
        </label>
        <div className="flex gap-1">
          <input id="portal-pass" type={shown ? "text" : "password"} autoComplete="current-password" value={password} onChange={(e) => setPassword(e.target.value)} className={inputClass} style={focus} />
          <button type="button" aria-label={shown ? "Ascunde parola" : "Arată parola"} onClick={() => setShown((v) => !v)} className="rounded-md border border-slate-300 px-2 text-slate-600">
            {shown ? <EyeOff className="h-4 w-4" aria-hidden /> : <Eye className="h-4 w-4" aria-hidden />}
          </button>
        </div>
      </div>
      <button type="submit" disabled={busy} style={brand} className="w-full rounded-md bg-slate-900 px-3.5 py-2 text-sm font-medium text-white hover:opacity-90 disabled:opacity-50">
        {busy ? busyText : "Autentificare"}
      </button>
      <p className="text-xs text-slate-500">Ai primit invitație pe email? Folosește linkul de setare parolă din mesaj.</p>
    </form>
  );
}
