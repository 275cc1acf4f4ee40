"use client";

import Link from "next/link";
import { useQuery } from "@tanstack/react-query";
import type { Editor } from "@tiptap/react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { AuthenticatedImage } from "@/components/ui/authenticated-image";
import { signatureFilePath, signaturesApi, type SignatureAsset } from "@/lib/api/signatures";
import { getApiBase } from "@/lib/api/api-base";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";

/** "Inserează semnătură": a reserved place for a party, or a saved signature image. */
export function InsertSignatureDialog({ editor, onClose }: { editor: Editor | null; onClose: () => void }) {
  const assets = useQuery({ queryKey: ["signature-assets", "all"], queryFn: () => signaturesApi.list(), staleTime: 60_000 });
  const list = (Array.isArray(assets.data) ? assets.data : []).filter((a) => a.is_active !== false);
  const groups: Array<[string, SignatureAsset[]]> = [
    ["Firmă", list.filter((a) => a.scope === "company" && a.kind === "signature")],
    ["Ștampilă firmă", list.filter((a) => a.scope === "company" && a.kind === "stamp")],
    ["Personale (administrator)", list.filter((a) => a.scope === "user")],
  ];

  const place = (role: "company" | "client") => {
    editor?.chain().focus().insertSignaturePlaceholder({ role }).run();
    onClose();
  };
  const image = (asset: SignatureAsset) => {
    const src = asset.preview_url ? (/^https?:/i.test(asset.preview_url) ? asset.preview_url : getApiBase() + asset.preview_url) : getApiBase() + signatureFilePath(asset.id);
    editor?.chain().focus().setImage({ src, alt: asset.label ?? "" }).run();
    onClose();
  };

  return (
    <PanelDialog open onClose={onClose} title="Inserează semnătură" size="lg">
      <div className="space-y-4 text-sm">
        <section>
          <h3 className="mb-2 font-medium">Locuri rezervate (PDF înlocuiește automat la semnare)</h3>
          <div className="grid gap-2 sm:grid-cols-2">
            <button type="button" onClick={() => place("company")} className="rounded-md border-2 border-dashed border-indigo-300 p-3 text-left hover:bg-indigo-50">
              <span className="block font-medium">Loc firmă</span>
              <span className="text-xs text-slate-600">Semnătura + ștampila firmei</span>
            </button>
            <button type="button" onClick={() => place("client")} className="rounded-md border-2 border-dashed border-violet-300 p-3 text-left hover:bg-violet-50">
              <span className="block font-medium">Loc client</span>
              <span className="text-xs text-slate-600">Semnătura clientului</span>
            </button>
          </div>
        </section>
        <section>
          <h3 className="mb-2 font-medium">Imagine semnătură existentă</h3>
          {failedRead(assets) ? (
            <ReadFailure error={assets.error} onRetry={() => assets.refetch()} />
          ) : assets.isLoading ? (
            <p className="text-slate-500">Se încarcă...</p>
          ) : list.length === 0 ? (
            <p className="text-slate-600">
              Nicio semnătură încărcată.{" "}
              <Link href="/setari/semnaturi" className="text-blue-700 underline">
                Mergi la Setări → Semnături
              </Link>{" "}
              pentru a încărca.
            </p>
          ) : (
            groups.map(([title, items]) =>
              items.length === 0 ? null : (
                <div key={title} className="mb-2">
                  <p className="mb-1 text-xs font-semibold uppercase text-slate-500">{title}</p>
                  <div className="grid grid-cols-3 gap-2">
                    {items.map((a) => (
                      <button
                        key={a.id}
                        type="button"
                        title={`${a.label ?? ""} (${a.width_mm ?? ""}×${a.height_mm ?? ""} mm)`}
                        onClick={() => image(a)}
                        className="relative rounded-md border border-slate-200 p-1 hover:border-blue-500"
                      >
                        <AuthenticatedImage src={signatureFilePath(a.id)} alt={a.label ?? ""} className="h-14 w-full object-contain" />
                        {a.is_default ? <span className="absolute right-1 top-1 rounded bg-blue-100 px-1 text-[10px] text-blue-800">default</span> : null}
                      </button>
                    ))}
                  </div>
                </div>
              ),
            )
          )}
        </section>
      </div>
    </PanelDialog>
  );
}
