"use client";

import { builtFileName } from "@/lib/documents/file-name";
import { useEffect, useRef, useState } from "react";
import Link from "next/link";
import { useQuery } from "@tanstack/react-query";
import { toast } from "sonner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { LaterReadFailure, gateReads } from "@/components/ui/read-gate";
import { AuthenticatedImage } from "@/components/ui/authenticated-image";
import { companiesApi } from "@/lib/api/companies";
import { contractDownloadPath, contractsApi, type Contract } from "@/lib/api/contracts";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { errorText } from "@/lib/api/error-text";
import { signatureFilePath, signaturesApi } from "@/lib/api/signatures";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { ADES_START_FAILED, followAdesStart } from "@/lib/contracts/redirect";
import {
  assetTileLabel,
  choiceFromCompanyDefault,
  openingChoice,
  splitSignatureAssets,
  type MethodChoice,
  type SigningMethod,
} from "@/lib/contracts/signing-method";
import { failureText, signContractWithToken } from "@/lib/contracts/token-signing";
import { DrawingCanvas, type DrawingCanvasHandle, type PenRules } from "./DrawingCanvas";
import { TokenSigningPanel } from "./TokenSigningPanel";
import { useSingleFlight } from "./use-single-flight";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const DIALOG_PEN: PenRules = { colour: "#0b1430", width: 2, background: "#ffffff" };

const primary = "rounded-md bg-slate-900 px-4 py-2 text-sm font-medium text-white disabled:opacity-60";
const secondary = "rounded-md border border-slate-300 bg-white px-4 py-2 text-sm text-slate-700 hover:bg-slate-50 disabled:opacity-60";

function Badge() {
  return <span className="ml-1 rounded bg-emerald-100 px-1.5 py-0.5 text-[10px] font-semibold uppercase text-emerald-800">Recomandat</span>;
}

/** The company's "Semnează contract" dialog with its four signing methods. */
export function ContractSigningDialog({
  contract,
  onClose,
  onSigned,
}: {
  contract: Contract | null;
  onClose: () => void;
  onSigned: () => void;
}) {
  if (!contract) return null;
  return <SigningDialogBody key={contract.id} contract={contract} onClose={onClose} onSigned={onSigned} />;
}

function SigningDialogBody({ contract, onClose, onSigned }: { contract: Contract; onClose: () => void; onSigned: () => void }) {
  const [desktop] = useState(isDesktopShell);
  const [choice, setChoice] = useState<MethodChoice>(() => openingChoice(desktop));
  const userChose = useRef(false);
  const { busy, run } = useSingleFlight();

  const company = useQuery({ queryKey: ["company-current"], queryFn: () => companiesApi.getCurrent(), staleTime: 60_000 });
  const companyDefault = company.data?.default_signing_method;
  useEffect(() => {
    setChoice((current) => choiceFromCompanyDefault(current, companyDefault, { desktop, userChose: userChose.current }));
  }, [companyDefault, desktop]);

  const pick = (method: SigningMethod) => {
    userChose.current = true;
    setChoice((current) => ({ ...current, method }));
  };

  const tabs: Array<{ method: SigningMethod; label: string; recommended: boolean }> = [
    ...(desktop ? [{ method: "token" as const, label: "Token USB (cert digital)", recommended: true }] : []),
    { method: "ades", label: "1 click cu cert SPV", recommended: !desktop },
    { method: "digital", label: "Adobe + upload (eIDAS qualified)", recommended: false },
    { method: "manual", label: "Pe ecran", recommended: false },
  ];


  const cancel = (
    <button type="button" className={secondary} onClick={onClose}>
      Anulează
    </button>
  );

  return (
    <PanelDialog open onClose={onClose} title="Semnează contract" description={`${contract.number} — ${contract.name}`} size="lg">
      {/* The company's default method only preselects a tab: the dialog stays usable, and says it could not read it. */}
      <LaterReadFailure read={company} className="mb-3" />
      <div role="tablist" aria-label="Metodă de semnare" className="mb-4 flex flex-wrap gap-2">
        {tabs.map((tab) => (
          <button
            key={tab.method}
            type="button"
            role="tab"
            aria-selected={choice.method === tab.method}
            onClick={() => pick(tab.method)}
            className={`rounded-md px-3 py-1.5 text-sm ${
              choice.method === tab.method ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700 hover:bg-slate-50"
            }`}
          >
            {tab.label}
            {tab.recommended ? <Badge /> : null}
          </button>
        ))}
      </div>

      {choice.method === "token" && desktop ? (
        <div className="space-y-3">
          <TokenSigningPanel sign={(entry, pin) => signContractWithToken(contract.id, entry, pin, "company")} onSigned={onSigned} />
          <div className="flex justify-end">{cancel}</div>
        </div>
      ) : null}

      {choice.method === "ades" ? (
        <div className="space-y-3 text-sm text-slate-700">
          <p>
            Semnătură electronică avansată (AdES) autorizată cu certificatul tău pentru Spațiul Privat Virtual (SPV), prin autentificare TLS cu
            certificat client, ca la login-ul ANAF: un click, apoi dialogul de certificat al browser-ului și PIN-ul.
          </p>
          <div className="flex justify-end gap-2">
            {cancel}
            <button
              type="button"
              className={primary}
              disabled={busy}
              onClick={() =>
                void run(async () => {
                  try {
                    await followAdesStart(() => contractsApi.adesStart(contract.id));
                  } catch (error) {
                    toast.error(errorText(error, ADES_START_FAILED));
                  }
                })
              }
            >
              Semnează cu certificatul meu SPV
            </button>
          </div>
        </div>
      ) : null}

      {choice.method === "digital" ? <DigitalTab contract={contract} busy={busy} run={run} onSigned={onSigned} cancel={cancel} /> : null}

      {choice.method === "manual" ? (
        <ManualTab
          contract={contract}
          mode={choice.manualMode}
          setMode={(manualMode) => setChoice((current) => ({ ...current, manualMode }))}
          busy={busy}
          run={run}
          onSigned={onSigned}
          cancel={cancel}
        />
      ) : null}
    </PanelDialog>
  );
}

interface TabProps {
  contract: Contract;
  busy: boolean;
  run: (write: () => Promise<void>) => Promise<void>;
  onSigned: () => void;
  cancel: React.ReactNode;
}

function DigitalTab({ contract, busy, run, onSigned, cancel }: TabProps) {
  const [file, setFile] = useState<File | null>(null);
  const download = async () => {
    try {
      await downloadAuthenticatedFile(contractDownloadPath(contract.id), { download: true, filename: builtFileName`contract-${contract.id}.pdf` });
    } catch (error) {
      toast.error(errorText(error, "Descărcare eșuată"));
    }
  };
  const upload = () =>
    run(async () => {
      if (!file) {
        toast.error("Selectează fișierul PDF semnat.");
        return;
      }
      const outcome = startSave();
      try {
        await contractsApi.uploadSignedPdf(contract.id, file, "pkcs7_pades");
        outcome.done("Contract semnat digital — status actualizat.");
        onSigned();
      } catch (error) {
        toast.error(failureText(error, "Upload eșuat."));
      }
    });
  return (
    <div className="space-y-3 text-sm text-slate-700">
      <ol className="list-decimal space-y-1 pl-5">
        <li>
          <button type="button" className="text-blue-700 underline" onClick={() => void download()}>
            Descarcă PDF-ul contractului
          </button>
        </li>
        <li>Deschide-l în Adobe Acrobat, certSIGN Sign sau DigiSign Sign, cu certificatul SPV pe USB.</li>
        <li>Aplică semnătura digitală (certificat + PIN).</li>
        <li>Salvează PDF-ul semnat și încarcă-l aici.</li>
      </ol>
      <label className="block">
        <span className="mb-1 block font-medium">Încarcă PDF semnat</span>
        <input type="file" accept=".pdf" onChange={(e) => setFile(e.target.files?.[0] ?? null)} />
      </label>
      <div className="flex justify-end gap-2">
        {cancel}
        <button type="button" className={primary} disabled={busy} onClick={() => void upload()}>
          Încarcă semnat
        </button>
      </div>
    </div>
  );
}

function ManualTab({
  contract,
  mode,
  setMode,
  busy,
  run,
  onSigned,
  cancel,
}: TabProps & { mode: "asset" | "draw"; setMode: (mode: "asset" | "draw") => void }) {
  // Fetched only while this tab shows.
  const assets = useQuery({ queryKey: ["signature-assets-all"], queryFn: () => signaturesApi.list(), staleTime: 60_000 });
  const split = splitSignatureAssets(Array.isArray(assets.data) ? assets.data : []);
  // The first signature and stamp are chosen once the assets arrive.
  const [picked, setPicked] = useReadForm({ signatureId: split.signatureId, stampId: split.stampId }, (read) => read);
  const { signatureId, stampId } = picked;
  const setSignatureId = (value: string | null) => setPicked((p) => ({ ...p, signatureId: value }));
  const setStampId = (next: (current: string | null) => string | null) => setPicked((p) => ({ ...p, stampId: next(p.stampId) }));
  const preselected = useRef(false);
  const canvas = useRef<DrawingCanvasHandle>(null);

  useEffect(() => {
    if (!assets.data || preselected.current) return;
    preselected.current = true;
    if (split.signatures.length === 0) setMode("draw");
  }, [assets.data, split.signatures.length, setMode]);

  const hasSignature = split.signatures.length > 0;

  const applyAsset = () =>
    run(async () => {
      if (!signatureId) {
        toast.error("Selectează o semnătură.");
        return;
      }
      const outcome = startSave();
      try {
        await contractsApi.signWithImage(contract.id, { signature_asset_id: signatureId, ...(stampId ? { stamp_asset_id: stampId } : {}) });
        outcome.done("Contract semnat cu semnătura firmei — PDF regenerat.");
        onSigned();
      } catch (error) {
        toast.error(failureText(error, "Eșec."));
      }
    });

  const applyDrawing = () =>
    run(async () => {
      const pad = canvas.current;
      if (!pad || pad.isEmpty()) {
        toast.error("Desenează semnătura înainte să aplici.");
        return;
      }
      const outcome = startSave();
      try {
        const png = await pad.toPng();
        if (!png) throw new Error("Canvas blob a eșuat.");
        await contractsApi.signWithImage(contract.id, { signature_file: png });
        outcome.done("Semnătură aplicată — PDF regenerat cu pagina Furnizor/Beneficiar.");
        onSigned();
      } catch (error) {
        toast.error(failureText(error, "Eșec."));
      }
    });

  const tile = (asset: (typeof split.signatures)[number], selected: boolean, onClick: () => void) => (
    <button
      key={asset.id}
      type="button"
      aria-pressed={selected}
      onClick={onClick}
      className={`rounded-md border p-2 text-left text-xs ${selected ? "border-blue-600 ring-2 ring-blue-200" : "border-slate-200"}`}
    >
      <AuthenticatedImage src={signatureFilePath(String(asset.id))} alt={assetTileLabel(asset)} className="h-16 w-full object-contain" />
      <span className="mt-1 flex flex-wrap items-center gap-1">
        <span className="rounded bg-slate-100 px-1">{asset.scope === "company" ? "Firmă" : "Personal"}</span>
        <span className="font-medium">{assetTileLabel(asset)}</span>
        {asset.is_default ? <span className="rounded bg-blue-100 px-1 text-blue-800">Default</span> : null}
      </span>
    </button>
  );

  return (
    <div className="space-y-3 text-sm text-slate-700">
      <div className="flex gap-2" role="group" aria-label="Mod semnătură">
        <button
          type="button"
          aria-pressed={mode === "asset"}
          disabled={!hasSignature}
          onClick={() => setMode("asset")}
          className={mode === "asset" ? primary : secondary}
        >
          Folosește o semnătură salvată
        </button>
        <button type="button" aria-pressed={mode === "draw"} onClick={() => setMode("draw")} className={mode === "draw" ? primary : secondary}>
          Desenează acum
        </button>
      </div>

      {mode === "asset" ? (
        (gateReads([assets], { loading: <p>Se încarcă semnăturile salvate...</p> }) ??
        (!hasSignature ? (
          <p className="rounded-md bg-amber-50 p-3 text-amber-900">
            Nu ai nicio semnătură salvată (firmă sau personală). Adaugă una în{" "}
            <Link href="/setari/semnaturi" className="underline">
              Setări → Semnături
            </Link>
            , sau folosește subtab-ul «Desenează acum».
          </p>
        ) : (
          <>
            <p className="font-medium">Semnătură</p>
            <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
              {split.signatures.map((a) => tile(a, signatureId === String(a.id), () => setSignatureId(String(a.id))))}
            </div>
            {split.stamps.length > 0 ? (
              <>
                <div className="flex items-center justify-between">
                  <p className="font-medium">Ștampilă (opțional)</p>
                  <button type="button" className="text-xs text-slate-600 underline" onClick={() => setStampId(() => null)}>
                    Renunță la ștampilă
                  </button>
                </div>
                <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
                  {split.stamps.map((a) =>
                    tile(a, stampId === String(a.id), () => setStampId((current) => (current === String(a.id) ? null : String(a.id)))),
                  )}
                </div>
              </>
            ) : null}
            <div className="flex justify-end gap-2">
              {cancel}
              <button type="button" className={primary} disabled={busy || !signatureId} onClick={() => void applyAsset()}>
                Aplică semnătura selectată
              </button>
            </div>
          </>
        )))
      ) : (
        <>
          <p>
            Desenează semnătura ta mai jos. Va fi salvată ca semnătură electronică simplă și aplicată pe pagina dedicată Furnizor/Beneficiar.
          </p>
          <DrawingCanvas ref={canvas} pen={DIALOG_PEN} label="Semnătură desenată" />
          <div className="flex flex-wrap justify-end gap-2">
            <button type="button" className={secondary} onClick={() => canvas.current?.clear()}>
              Șterge și desenează din nou
            </button>
            {cancel}
            <button type="button" className={primary} disabled={busy} onClick={() => void applyDrawing()}>
              Aplică semnătura desenată
            </button>
          </div>
        </>
      )}
      {mode === "asset" && (assets.isLoading || !hasSignature) ? <div className="flex justify-end">{cancel}</div> : null}
    </div>
  );
}
