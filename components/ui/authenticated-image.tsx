"use client";

import { useEffect, useState } from "react";
import { ImageIcon, Loader2 } from "lucide-react";
import { apiClient } from "@/lib/api/client";

/** An image behind the bearer token: fetched as a blob and shown through an object URL. */
export function AuthenticatedImage({
  src,
  alt,
  className,
  fallbackClassName = "flex h-16 w-full items-center justify-center rounded bg-slate-50 text-slate-400",
}: {
  src: string;
  alt: string;
  className?: string;
  fallbackClassName?: string;
}) {
  const [state, setState] = useState<{ src: string; url: string | null; failed: boolean }>({ src, url: null, failed: false });

  useEffect(() => {
    let objectUrl: string | null = null;
    let active = true;
    setState({ src, url: null, failed: false });
    apiClient.getBlob(src).then(
      (blob) => {
        objectUrl = URL.createObjectURL(blob);
        if (active) setState({ src, url: objectUrl, failed: false });
        else URL.revokeObjectURL(objectUrl);
      },
      () => {
        if (active) setState({ src, url: null, failed: true });
      },
    );
    return () => {
      active = false;
      if (objectUrl) URL.revokeObjectURL(objectUrl);
    };
  }, [src]);

  if (state.url && state.src === src) return <img src={state.url} alt={alt} className={className} />;
  if (state.failed && state.src === src) {
    return (
      <div className={fallbackClassName} title="Nu am putut încărca imaginea">
        <ImageIcon className="h-5 w-5" aria-hidden />
      </div>
    );
  }
  return (
    <div className={fallbackClassName} aria-busy="true">
      <Loader2 className="h-5 w-5 animate-spin" aria-hidden />
    </div>
  );
}
