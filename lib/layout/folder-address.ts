/**
 * Every page of the exported site is stored as a folder ("/nir/index.html" with its payload
 * "/nir/index.txt"), and the client's router asks for a page's payload by extending the
 * address it runs on: "/nir/" becomes "/nir/index.txt", but "/nir" would become "/nir.txt",
 * a file the export does not hold. A page opened without its trailing slash (a typed
 * address, a bookmark, a target handed over from outside) is therefore moved onto its
 * folder address before the router starts, without a reload.
 *
 * The script runs inline in the page's head, so it is written as plain text; the
 * tests run the same text.
 */
export const FOLDER_ADDRESS_SCRIPT =
  "(function(){try{var l=window.location,p=l.pathname;" +
  // A path naming a file (its last segment holds a ".") is left alone.
  "if(p.charAt(p.length-1)!=='/'&&p.slice(p.lastIndexOf('/')+1).indexOf('.')<0)" +
  "window.history.replaceState(window.history.state,'',p+'/'+l.search+l.hash)}catch(e){}})()";
