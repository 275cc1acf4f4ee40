"use client";

import { useQuery } from "@tanstack/react-query";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { ReadFailure } from "@/components/ui/read-gate";
import { publicOffersApi } from "@/lib/api/public-offers";
import { OfferPreview } from "./OfferPreview";

/** "Preview — Oferta {number}": the saved offer as the customer will see it. */
export function OfferPreviewDialog({ token, number, onClose }: { token: string; number: string; onClose: () => void }) {
  const preview = useQuery({
    queryKey: ["public-offer-preview", token],
    queryFn: () => publicOffersApi.preview(token),
    retry: false,
    staleTime: 60_000,
  });
  const title = `Preview — Oferta ${number}`;
  return (
    <PanelDialog open onClose={onClose} title={title} size="xl">
      {preview.isError ? (
        <ReadFailure error={preview.error} fallback="Salvează întâi modificările, apoi reîncearcă. (Preview-ul folosește versiunea salvată.)" onRetry={() => preview.refetch()} />
      ) : preview.data === undefined ? (
        <p className="text-sm text-slate-500">Se încarcă preview-ul…</p>
      ) : (
        <OfferPreview html={preview.data} title={title} />
      )}
    </PanelDialog>
  );
}
