import { OffersPage } from "@/components/offers/OffersPage";

export default function Page() {
  return <OffersPage />;
}
