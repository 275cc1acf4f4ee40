"use client";

import { useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import DOMPurify from "dompurify";
import { X } from "lucide-react";
import { toast } from "sonner";
import { DrawingCanvas, type DrawingCanvasHandle, type PenRules } from "@/components/contracts/DrawingCanvas";
import { TokenSigningPanel } from "@/components/contracts/TokenSigningPanel";
import { primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { portalContractsApi } from "@/lib/api/contracts";
import { errorText } from "@/lib/api/error-text";
import { getPortalToken } from "@/lib/api/portal";
import { pathSegment } from "@/lib/api/url";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { followAdesStart } from "@/lib/contracts/redirect";
import { portalLoginHref, publicBadge, publicTabs, type PublicTab } from "@/lib/contracts/public-view";
import { failureText, signPortalContractWithToken } from "@/lib/contracts/token-signing";
import { useAfterHydration } from "@/lib/ui/use-after-hydration";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { useSingleFlight } from "@/components/contracts/use-single-flight";
import { serviceFrameHtml } from "@/lib/documents/frame-policy";

const PUBLIC_PEN: PenRules = { colour: "#0f172a", width: 2.2, background: "#ffffff", dotOnPress: true, smoothing: "midpoints", followResize: true };
const roDate = (value?: string | null) => (value ? new Date(`${value.slice(0, 10)}T00:00:00`).toLocaleDateString("ro-RO") : "");
const toneClass = { green: "bg-emerald-100 text-emerald-800", amber: "bg-amber-100 text-amber-800", grey: "bg-slate-100 text-slate-700" };
const TAB_LABEL: Record<PublicTab, string> = { token: "Cu tokenul meu", digital: "Cu cert digital", upload: "Încarc PDF semnat", draw: "Pe ecran (simplă)" };

// One reading of the summary for the page and its card; a signature invalidates it.
const viewQuery = (token: string) => ({ queryKey: ["portal-contract", token], queryFn: () => portalContractsApi.view(token), retry: false, staleTime: 30_000 });

/** A token from the address that can stand as one path segment, else none. */
function usableToken(raw: string): string | null {
  if (!raw || raw === "_") return null;
  try {
    pathSegment(raw);
    return raw;
  } catch {
    return null;
  }
}

export function PublicContractPage() {
  const token = usableToken(usePathSegment(1));
  const view = useQuery({ ...viewQuery(token ?? ""), enabled: token !== null });
  const hasPortalSession = useAfterHydration(() => getPortalToken() !== null, false);

  return (
    <main className="mx-auto max-w-3xl space-y-4 p-4">
      {!hasPortalSession ? (
        <div className="text-right">
          <a href={portalLoginHref} className="text-sm text-blue-700 hover:underline">
            Login client
          </a>
        </div>
      ) : null}
      {token === null || view.isError ? (
        <p className="rounded-xl bg-white p-6 text-center text-slate-700">Link invalid sau expirat. Cere o nouă invitație de la firma emitentă.</p>
      ) : view.isLoading || !view.data ? (
        <p className="text-center text-slate-600">Se încarcă contractul...</p>
      ) : (
        <ContractView token={token} />
      )}
    </main>
  );
}

function ContractView({ token }: { token: string }) {
  const queryClient = useQueryClient();
  const view = useQuery(viewQuery(token));
  const data = view.data!;
  const [desktop] = useState(isDesktopShell);
  const { tabs, initial } = publicTabs(desktop);
  const [tab, setTab] = useState<PublicTab>(initial);
  const [signingOpen, setSigningOpen] = useState(false);
  const [previewOpen, setPreviewOpen] = useState(false);
  const { busy, run } = useSingleFlight();
  const [file, setFile] = useState<File | null>(null);
  const canvas = useRef<DrawingCanvasHandle>(null);
  const badge = publicBadge(data);

  const signedDone = async (message?: string) => {
    if (message) toast.success(message);
    setSigningOpen(false);
    await queryClient.invalidateQueries({ queryKey: ["portal-contract", token] });
  };


  const startDigital = () =>
    run(async () => {
      try {
        await followAdesStart(
          () => portalContractsApi.adesStart(token),
          (url) => {
            toast.info("Te redirectăm către pasul de selectare certificat...");
            window.location.assign(url);
          },
        );
      } catch (error) {
        toast.error(errorText(error, "Nu am putut porni semnarea digitală."));
      }
    });

  const uploadSigned = () =>
    run(async () => {
      if (!file) {
        toast.error("Selectează fișierul PDF semnat.");
        return;
      }
      try {
        await portalContractsApi.uploadSigned(token, file, "pkcs7_pades");
        await signedDone("Mulțumim! Contractul a fost semnat de tine.");
      } catch (error) {
        toast.error(failureText(error, "Upload eșuat."));
      }
    });

  const applyDrawing = () =>
    run(async () => {
      const pad = canvas.current;
      if (!pad) {
        toast.error("Canvas indisponibil.");
        return;
      }
      if (pad.isEmpty()) {
        toast.error("Semnează înainte să trimiți.");
        return;
      }
      try {
        const png = await pad.toPng();
        if (!png) throw new Error("Canvas indisponibil.");
        await portalContractsApi.signWithImage(token, png);
        await signedDone("Semnătură aplicată. Mulțumim!");
      } catch (error) {
        toast.error(failureText(error, "Eșec."));
      }
    });

  const cancel = (
    <button type="button" className={secondaryButton} onClick={() => setSigningOpen(false)}>
      Anulează
    </button>
  );

  return (
    <>
      <section className="space-y-3 rounded-xl border border-slate-200 bg-white p-5">
        <div className="flex flex-wrap items-start justify-between gap-2">
          <h1 className="text-xl font-semibold text-slate-900">{data.name}</h1>
          <span data-testid="public-badge" className={`rounded-full px-2 py-0.5 text-xs font-medium ${toneClass[badge.tone]}`}>
            {badge.text}
          </span>
        </div>
        <p className="text-sm text-slate-600">
          {data.number} • emis {roDate(data.issue_date)}
          {data.valid_until ? ` • valabil până ${roDate(data.valid_until)}` : ""}
        </p>
        <dl className="grid gap-2 text-sm sm:grid-cols-2">
          <div>
            <dt className="text-slate-500">Furnizor</dt>
            <dd className="font-medium">{data.company_name}</dd>
          </div>
          <div>
            <dt className="text-slate-500">Beneficiar (tu)</dt>
            <dd className="font-medium">{data.client_name}</dd>
          </div>
        </dl>
        <div className="flex flex-wrap gap-2">
          <button type="button" className={secondaryButton} onClick={() => setPreviewOpen(true)}>
            Preview contract
          </button>
          <a href={portalContractsApi.downloadUrl(token)} target="_blank" rel="noopener noreferrer" className={secondaryButton}>
            Descarcă PDF {data.fully_signed ? "(semnat de ambele părți)" : ""}
          </a>
          {!data.fully_signed ? (
            <button type="button" className={primaryButton} onClick={() => setSigningOpen((o) => !o)}>
              Semnează contract
            </button>
          ) : null}
        </div>
      </section>

      {signingOpen && !data.fully_signed ? (
        <section className="space-y-3 rounded-xl border border-slate-200 bg-white p-5 text-sm" aria-label="Semnare">
          <div role="tablist" className="flex flex-wrap gap-2">
            {tabs.map((t) => (
              <button
                key={t}
                type="button"
                role="tab"
                aria-selected={tab === t}
                onClick={() => setTab(t)}
                className={`rounded-md px-3 py-1.5 ${tab === t ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700"}`}
              >
                {TAB_LABEL[t]}
                {t === "token" ? <span className="ml-1 rounded bg-emerald-100 px-1 text-[10px] uppercase text-emerald-800">Recomandat</span> : null}
                {t === "digital" ? <span className="ml-1 rounded bg-blue-100 px-1 text-[10px] uppercase text-blue-800">Instant</span> : null}
              </button>
            ))}
          </div>

          {tab === "token" && desktop ? (
            <div className="space-y-3">
              <p>
                Semnezi cu <strong>certificatul tău calificat de pe tokenul USB</strong> (SafeNet, certSIGN, DigiSign, Trans Sped, Alfasign). Semnătura PAdES se
                aplică peste semnătura firmei, în același document — valabilă legal. Cheia privată și PIN-ul nu părăsesc dispozitivul tău.
              </p>
              <TokenSigningPanel sign={(entry, pin) => signPortalContractWithToken(token, entry, pin)} onSigned={() => void signedDone()} />
              <button type="button" className={secondaryButton} onClick={() => setSigningOpen(false)}>
                Închide
              </button>
            </div>
          ) : null}

          {tab === "digital" ? (
            <div className="space-y-3">
              <div className="rounded-md bg-blue-50 p-3">
                <p className="font-medium">Semnătură PAdES cu certificatul tău digital</p>
                <ol className="mt-1 list-decimal space-y-1 pl-5">
                  <li>Asigură-te că ai conectat tokenul USB (cert SPV ANAF, certSIGN, DigiSign, Alfa Trust) sau certificatul e instalat în browser.</li>
                  <li>
                    Apasă butonul de mai jos — browser-ul îți va arăta automat <strong>fereastra cu certificatele disponibile</strong>.
                  </li>
                  <li>Selectează certificatul tău + introdu PIN-ul.</li>
                  <li>Semnătura se aplică instant pe PDF — fără descărcare/încărcare manuală.</li>
                </ol>
              </div>
              <div className="flex gap-2">
                {cancel}
                <button type="button" className={primaryButton} disabled={busy} onClick={() => void startDigital()}>
                  Semnează cu cert digital
                </button>
              </div>
              <p className="text-xs text-slate-500">
                Notă: dacă nu ai un certificat digital, folosește una din celelalte metode (PDF semnat extern sau semnătură pe ecran).
              </p>
            </div>
          ) : null}

          {tab === "upload" ? (
            <div className="space-y-3">
              <ol className="list-decimal space-y-1 pl-5">
                <li>Descarcă PDF-ul deja semnat de firmă (butonul de mai sus).</li>
                <li>Deschide PDF-ul în Adobe Acrobat Reader, certSIGN Sign sau DigiSign Sign.</li>
                <li>Aplică semnătura ta digitală — selectează certificat + introdu PIN.</li>
                <li>Salvează PDF-ul cu ambele semnături și încarcă-l mai jos.</li>
              </ol>
              <label className="block">
                <span className="mb-1 block font-medium">Încarcă PDF semnat de tine</span>
                <input type="file" accept=".pdf" onChange={(e) => setFile(e.target.files?.[0] ?? null)} />
              </label>
              <div className="flex gap-2">
                {cancel}
                <button type="button" className={primaryButton} disabled={busy} onClick={() => void uploadSigned()}>
                  Trimite semnat
                </button>
              </div>
            </div>
          ) : null}

          {tab === "draw" ? (
            <div className="space-y-3">
              <p>
                Desenează semnătura ta mai jos. Aceasta va fi salvată ca semnătură electronică simplă (validă legal pentru contracte fără cerințe eIDAS
                calificate).
              </p>
              <div className="relative">
                <DrawingCanvas ref={canvas} pen={PUBLIC_PEN} label="Zonă semnătură" />
                <div className="pointer-events-none absolute inset-x-6 bottom-10 border-b border-slate-300" aria-hidden />
                <span className="pointer-events-none absolute bottom-4 left-6 text-xs text-slate-400">Semnează aici</span>
              </div>
              <div className="flex flex-wrap gap-2">
                <button type="button" className={secondaryButton} onClick={() => canvas.current?.clear()}>
                  Șterge
                </button>
                {cancel}
                <button type="button" className={primaryButton} disabled={busy} onClick={() => void applyDrawing()}>
                  Aplică semnătura
                </button>
              </div>
            </div>
          ) : null}
        </section>
      ) : null}

      {previewOpen ? <PreviewOverlay token={token} number={data.number} onClose={() => setPreviewOpen(false)} /> : null}
    </>
  );
}

function PreviewOverlay({ token, number, onClose }: { token: string; number: string; onClose: () => void }) {
  const preview = useQuery({ queryKey: ["portal-contract-preview", token], queryFn: () => portalContractsApi.preview(token), retry: false, staleTime: 60_000 });
  // Service HTML: sanitised, and shown in a frame that may not run scripts.
  const html = preview.data ? DOMPurify.sanitize(preview.data, { WHOLE_DOCUMENT: true }) : "";
  return (
    <div className="fixed inset-0 z-[90] flex flex-col bg-slate-900/70 p-4" onClick={onClose} role="presentation">
      <div className="mx-auto flex h-full w-full max-w-4xl flex-col rounded-xl bg-white" onClick={(e) => e.stopPropagation()} role="dialog" aria-label={`Preview — ${number}`}>
        <div className="flex items-center justify-between border-b border-slate-200 px-4 py-2">
          <h2 className="font-semibold">Preview — {number}</h2>
          <button type="button" aria-label="Închide preview" onClick={onClose} className="rounded p-1 hover:bg-slate-100">
            <X className="h-4 w-4" aria-hidden />
          </button>
        </div>
        {preview.isLoading ? (
          <p className="p-4 text-sm text-slate-600">Se încarcă preview-ul…</p>
        ) : preview.isError ? (
          <p className="p-4 text-sm text-slate-600">Nu am putut încărca preview-ul. Încearcă să descarci PDF-ul direct.</p>
        ) : (
          <iframe title={`Preview contract ${number}`} sandbox="allow-same-origin" srcDoc={serviceFrameHtml(html)} className="min-h-0 w-full flex-1" />
        )}
      </div>
    </div>
  );
}
