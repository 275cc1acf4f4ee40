import { LiveMapPage } from "@/components/transport/map/LiveMapPage";

export default function Page() {
  return <LiveMapPage />;
}
