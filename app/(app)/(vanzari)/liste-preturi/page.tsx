import { PriceListsPage } from "@/components/price-lists/PriceListsPage";

export default function Page() {
  return <PriceListsPage />;
}
