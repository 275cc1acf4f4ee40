"use client";

import { useEffect, useState } from "react";
import { ImageOff, Loader2 } from "lucide-react";
import { getBlob } from "@/lib/api/client";

/**
 * An image of the media library fetched as a file: the session's token goes only to the
 * API's own origin (a thumbnail elsewhere is fetched without it), and the local object URL
 * is released when the source changes or the image goes away.
 */
export function AuthenticatedImage({ src, alt, className = "h-12 w-12" }: { src: string; alt: string; className?: string }) {
  const [state, setState] = useState<{ src: string; url: string | null; failed: boolean }>({ src, url: null, failed: false });

  useEffect(() => {
    let live = true;
    let url: string | null = null;
    setState({ src, url: null, failed: false });
    getBlob(src).then(
      (blob) => {
        url = URL.createObjectURL(blob);
        if (live) setState({ src, url, failed: false });
        else URL.revokeObjectURL(url);
      },
      () => live && setState({ src, url: null, failed: true }),
    );
    return () => {
      live = false;
      if (url) URL.revokeObjectURL(url);
    };
  }, [src]);

  const box = `inline-flex items-center justify-center overflow-hidden rounded border border-slate-200 bg-slate-50 ${className}`;
  if (state.failed)
    return (
      <span className={box} title="Nu am putut încărca imaginea" role="img" aria-label="Nu am putut încărca imaginea">
        <ImageOff className="h-5 w-5 text-slate-400" aria-hidden />
      </span>
    );
  if (!state.url || state.src !== src)
    return (
      <span className={box} aria-busy="true">
        <Loader2 className="h-4 w-4 animate-spin text-slate-400" aria-hidden />
      </span>
    );
  // eslint-disable-next-line @next/next/no-img-element
  return <img src={state.url} alt={alt} className={`${className} rounded border border-slate-200 object-cover`} />;
}
