"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import { Loader2, RotateCcw } from "lucide-react";
import { toast } from "sonner";
import {
  discoverTokens,
  failureText,
  loadPkcs11ModulePath,
  savePkcs11ModulePath,
  tokenOptionLabel,
  type Pkcs11TokenEntry,
} from "@/lib/contracts/token-signing";

const button = "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm text-slate-700 hover:bg-slate-50 disabled:opacity-50";

/** The token picker with its PIN field; `sign` does the actual signing. */
export function TokenSigningPanel({
  sign,
  onSigned,
}: {
  sign: (entry: Pkcs11TokenEntry, pin: string) => Promise<unknown>;
  onSigned?: () => void;
}) {
  const [entries, setEntries] = useState<Pkcs11TokenEntry[]>([]);
  const [selected, setSelected] = useState(0);
  const [discovering, setDiscovering] = useState(false);
  const [discovered, setDiscovered] = useState(false);
  const [pin, setPin] = useState("");
  const [signing, setSigning] = useState(false);
  // The flag a second Enter sees before React re-renders: one signing at a time.
  const signingRef = useRef(false);
  const [editorOpen, setEditorOpen] = useState(false);
  const [modulePath, setModulePath] = useState("");

  const discover = useCallback(async () => {
    setDiscovering(true);
    try {
      const found = await discoverTokens();
      setEntries(found);
      setSelected(0);
      setDiscovered(true);
      if (found.length === 0) setEditorOpen(true);
    } catch (error) {
      toast.error(failureText(error, "Eroare la detectarea tokenului"));
    } finally {
      setDiscovering(false);
    }
  }, []);

  useEffect(() => {
    setModulePath(loadPkcs11ModulePath());
    void discover();
  }, [discover]);

  const submit = async () => {
    const entry = entries[selected];
    if (!entry || signingRef.current) return;
    if (!pin) {
      toast.error("Introdu PIN-ul tokenului.");
      return;
    }
    signingRef.current = true;
    setSigning(true);
    try {
      await sign(entry, pin);
      setPin("");
      toast.success("Contract semnat cu certificatul digital.");
      onSigned?.();
    } catch (error) {
      toast.error(failureText(error, "Semnarea a eșuat"));
    } finally {
      signingRef.current = false;
      setSigning(false);
    }
  };

  const savePath = () => {
    savePkcs11ModulePath(modulePath);
    setModulePath(loadPkcs11ModulePath());
    toast.success("Calea modulului a fost salvată.");
    void discover();
  };

  return (
    <div className="space-y-3 text-sm">
      {discovering ? (
        <p className="flex items-center gap-2 text-slate-600" role="status">
          <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> Caut tokenuri conectate…
        </p>
      ) : null}
      {entries.length > 0 ? (
        <>
          <p className="rounded-md bg-emerald-50 p-3 text-emerald-900">
            Semnătură <strong>PAdES reală</strong> cu certificatul tău calificat de pe tokenul USB (certSIGN / DigiSign / Trans Sped /
            Alfasign). Cheia privată și PIN-ul nu părăsesc dispozitivul.
          </p>
          <label className="block">
            <span className="mb-1 block font-medium text-slate-700">Token / certificat</span>
            <select
              value={selected}
              onChange={(e) => setSelected(Number(e.target.value))}
              className="w-full rounded-md border border-slate-300 px-2 py-2"
            >
              {entries.map((entry, index) => (
                <option key={`${entry.module_path}-${entry.slot_id}-${index}`} value={index}>
                  {tokenOptionLabel(entry, index)}
                </option>
              ))}
            </select>
          </label>
          <label className="block">
            <span className="mb-1 block font-medium text-slate-700">PIN token</span>
            <input
              type="password"
              value={pin}
              placeholder="••••••"
              autoComplete="off"
              onChange={(e) => setPin(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === "Enter") {
                  e.preventDefault();
                  void submit();
                }
              }}
              className="w-full rounded-md border border-slate-300 px-2 py-2"
            />
          </label>
          <button
            type="button"
            onClick={() => void submit()}
            disabled={signing}
            className="rounded-md bg-slate-900 px-4 py-2 font-medium text-white disabled:opacity-60"
          >
            {signing ? "Semnez…" : "Semnează cu tokenul"}
          </button>
        </>
      ) : null}
      {discovered && !discovering && entries.length === 0 ? (
        <p className="rounded-md bg-amber-50 p-3 text-amber-900">
          Niciun token detectat. Conectează tokenul USB și apasă „Reîncarcă&quot;, sau setează manual calea modulului PKCS#11 al furnizorului
          tău.
        </p>
      ) : null}
      <div className="flex flex-wrap gap-2">
        <button type="button" className={button} onClick={() => void discover()} disabled={discovering}>
          <RotateCcw className="mr-1 inline h-3.5 w-3.5" aria-hidden />
          Reîncarcă tokenuri
        </button>
        <button type="button" className={button} onClick={() => setEditorOpen((open) => !open)}>
          {editorOpen ? "Ascunde" : "Setează calea modulului"}
        </button>
      </div>
      {editorOpen ? (
        <div className="space-y-2 rounded-md border border-slate-200 p-3">
          <p className="text-xs text-slate-600">
            Calea către biblioteca PKCS#11 a tokenului (ex. macOS: /usr/local/lib/libeTPkcs11.dylib). Lasă gol pentru detecție automată.
          </p>
          <div className="flex gap-2">
            <input
              value={modulePath}
              onChange={(e) => setModulePath(e.target.value)}
              placeholder="/cale/către/modul-pkcs11"
              aria-label="Calea modulului PKCS#11"
              className="min-w-0 flex-1 rounded-md border border-slate-300 px-2 py-1.5 font-mono text-xs"
            />
            <button type="button" className={button} onClick={savePath}>
              Salvează
            </button>
          </div>
        </div>
      ) : null}
    </div>
  );
}
