"use client";

import { useRef } from "react";
import { X } from "lucide-react";
import { addScanFiles } from "@/lib/contracts/list-actions";
import { labelClass } from "@/components/documents/form-classes";

/** The numbered list of scanned pages: each choice adds the files not yet listed and empties the picker. */
export function ScanFileList({ files, onChange, label = "Fișiere (PDF, JPG, PNG) *" }: { files: File[]; onChange: (files: File[]) => void; label?: string }) {
  const picker = useRef<HTMLInputElement>(null);
  return (
    <div>
      <label className={labelClass} htmlFor="scan-files">
        {label}
      </label>
      <input
        id="scan-files"
        ref={picker}
        type="file"
        multiple
        accept=".pdf,.jpg,.jpeg,.png"
        onChange={(e) => {
          const chosen = Array.from(e.target.files ?? []);
          onChange(addScanFiles(files, chosen));
          e.target.value = "";
        }}
        className="block text-sm"
      />
      {files.length > 0 ? (
        <ol className="mt-2 space-y-1 text-sm" aria-label="Fișiere alese">
          {files.map((file, index) => (
            <li key={`${file.name}-${file.size}`} className="flex items-center gap-2">
              <span className="w-5 text-right text-slate-500">{index + 1}.</span>
              <span className="min-w-0 flex-1 truncate">{file.name}</span>
              <button
                type="button"
                aria-label={`Elimină ${file.name}`}
                onClick={() => onChange(files.filter((_, i) => i !== index))}
                className="rounded p-0.5 text-slate-500 hover:bg-slate-100"
              >
                <X className="h-3.5 w-3.5" aria-hidden />
              </button>
            </li>
          ))}
        </ol>
      ) : null}
      <p className="mt-1 text-xs text-slate-500">Poți adăuga mai multe fișiere — fiecare devine o pagină, în ordinea afișată.</p>
    </div>
  );
}
